#include "engine/core/FieldVisitor.h"

namespace ih {

void FieldVisitor::Error(std::string_view field, std::string_view what) {
    m_errors.push_back(m_context + ": " + std::string(field) + ": " + std::string(what));
}

} // namespace ih
