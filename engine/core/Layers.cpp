/*
 * Maps layer numbers 0 to 31 to names and builds bit masks from them. One static table serves
 * every lookup; it starts with built-in names, which LoadNames overwrites from the project file.
 */
#include "engine/core/Layers.h"

#include "engine/core/AssetReader.h"
#include "engine/core/Debug.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace ih {
namespace {
std::string* Names() {
    static std::string names[32] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (Names()[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[layer] : none;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    // With the built-in names, "Default" (0) and "Water" (4) give 1 | 16 = 17.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer >= 0 && layer < 32) Names()[layer] = name;
}

bool LayerMask::LoadNames(const std::string& projectFile) {
    std::string text;
    if (!AssetReader::Read(projectFile, text)) return false;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.contains("layers") || !j["layers"].is_array() || j["layers"].size() > 32) {
        Debug::LogError("project file " + projectFile + ": \"layers\" must be an array of at most 32 names");
        return false;
    }
    // Entries that aren't strings, and slots past the end of a shorter array, keep their present
    // names.
    for (size_t i = 0; i < j["layers"].size(); ++i)
        if (j["layers"][i].is_string()) Names()[i] = j["layers"][i].get<std::string>();
    return true;
}

} // namespace ih
