#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ih {

/// A set of layers (bit i = layer i, 0..31). Layer names come from assets/project.json.
struct LayerMask {
    uint32_t value = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static constexpr uint32_t kEverything = 0xffffffffu;

    /// Layer index for a name, or -1.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, or "" when unnamed.
    static const std::string& LayerToName(int layer);
    /// Mask of the named layers (unknown names add nothing).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string_view name);
    /// Reads the "layers" array (32 names) of the project file; false when it is missing or wrong.
    static bool LoadNames(const std::string& projectFile);
};

} // namespace ih
