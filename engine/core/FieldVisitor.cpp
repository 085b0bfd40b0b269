/*
 * Builds the error lines and the shortened values quoted in them.
 */
#include "engine/core/FieldVisitor.h"

namespace ih {

void FieldVisitor::Error(std::string_view field, std::string_view what) {
    m_errors.push_back(m_context + ": " + std::string(field) + ": " + std::string(what));
}

std::string FieldVisitor::Shown(const nlohmann::json& j) {
    std::string text = j.is_object() ? std::string("an object") : j.is_array() ? std::string("a list") : j.dump();
    // A 50-character value becomes its first 37 characters plus three dots, 40 in all.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

} // namespace ih
