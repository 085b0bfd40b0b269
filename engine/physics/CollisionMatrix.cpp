/*
 * Keeps a symmetric 32-by-32 bit table of which layers collide, one 32-bit row per layer, in a
 * single shared instance. Load resets the table to everything colliding and then only clears bits,
 * so the restrictions from both kinds of project entry add up. Edits go through SetCollides or
 * Reset, which raise the revision so that callers can notice a change by comparing it.
 */
#include "engine/physics/CollisionMatrix.h"

#include "engine/core/AssetReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Layers.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace ih {
namespace {
struct Matrix {
    uint32_t rows[32];
    uint64_t revision = 1;
    Matrix() { std::fill(std::begin(rows), std::end(rows), 0xffffffffu); }
};
Matrix& M() {
    static Matrix m;
    return m;
}

// Names from the file itself first, so the matrix does not depend on who loaded the layer names.
int LayerIndex(const nlohmann::json& layers, const std::string& name) {
    if (layers.is_array())
        for (size_t i = 0; i < layers.size() && i < 32; ++i)
            if (layers[i].is_string() && layers[i].get<std::string>() == name) return int(i);
    return LayerMask::NameToLayer(name);
}
} // namespace

uint32_t CollisionMatrix::Mask(int layer) {
    return layer >= 0 && layer < 32 ? M().rows[layer] : 0u;
}

bool CollisionMatrix::Collides(int a, int b) {
    // Mask gives 0 for an out-of-range a; b is checked here because shifting by 32 or more is
    // undefined.
    return b >= 0 && b < 32 && (Mask(a) >> b) & 1u;
}

void CollisionMatrix::SetCollides(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    Matrix& m = M();
    // Both rows change together, so Collides(a, b) and Collides(b, a) agree: for a = 2 and b = 5,
    // bit 5 of row 2 and bit 2 of row 5.
    if (collide) {
        m.rows[a] |= 1u << b;
        m.rows[b] |= 1u << a;
    } else {
        m.rows[a] &= ~(1u << b);
        m.rows[b] &= ~(1u << a);
    }
    m.revision++;
}

void CollisionMatrix::Reset() {
    Matrix& m = M();
    std::fill(std::begin(m.rows), std::end(m.rows), 0xffffffffu);
    m.revision++;
}

uint64_t CollisionMatrix::revision() {
    return M().revision;
}

bool CollisionMatrix::Load(const std::string& projectFile) {
    // Resetting first means each early return below leaves everything colliding.
    Reset();
    std::string text;
    if (!AssetReader::Read(projectFile, text)) {
        Debug::LogError("project file " + projectFile +
                        " cannot be read; every layer collides with every other");
        return false;
    }
    // With exceptions off, broken text comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("project file " + projectFile +
                        " is not a JSON object; every layer collides with every other");
        return false;
    }
    auto it = j.find("collision");
    if (it == j.end()) return true;
    const nlohmann::json& c = *it;
    if (!c.is_object() || (c.contains("ignore") && !c["ignore"].is_array()) ||
        (c.contains("only") && !c["only"].is_object())) {
        Debug::LogError("project file " + projectFile +
                        ": \"collision\" must be {\"ignore\": [[\"LayerA\", \"LayerB\"], ...], \"only\": "
                        "{\"LayerA\": [\"LayerB\", ...], ...}}; every layer collides with every other");
        return false;
    }
    // Null when the key is missing; LayerIndex then falls back to LayerMask.
    const nlohmann::json layers = j.value("layers", nlohmann::json());
    for (const auto& pair : c.value("ignore", nlohmann::json::array())) {
        bool ok = pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string();
        int a = ok ? LayerIndex(layers, pair[0].get<std::string>()) : -1;
        int b = ok ? LayerIndex(layers, pair[1].get<std::string>()) : -1;
        if (a < 0 || b < 0) {
            Debug::LogError("project file " + projectFile + ": \"collision\" entry " + pair.dump() +
                            " is not a pair of layer names; skipped");
            continue;
        }
        SetCollides(a, b, false);
    }
    const nlohmann::json only = c.value("only", nlohmann::json::object());
    // Layers not listed are cleared, the layer itself included. Clearing is symmetric, so when
    // both layers have an entry each must list the other: with A: [B] and B: [C], A and B do not
    // collide.
    for (const auto& [name, partners] : only.items()) {
        const int a = LayerIndex(layers, name);
        uint32_t keep = 0;
        bool ok = a >= 0 && partners.is_array();
        // One bad name stops the loop and drops the whole entry; ok is tested before the shift
        // because b may be -1.
        for (size_t i = 0; ok && i < partners.size(); ++i) {
            const int b = partners[i].is_string() ? LayerIndex(layers, partners[i].get<std::string>()) : -1;
            ok = b >= 0;
            if (ok) keep |= 1u << b;
        }
        if (!ok) {
            Debug::LogError("project file " + projectFile + ": \"collision\" entry \"only\": {\"" + name +
                            "\": " + partners.dump() +
                            "} is not a layer name with a list of layer names; skipped");
            continue;
        }
        for (int b = 0; b < 32; ++b)
            if (!(keep >> b & 1u)) SetCollides(a, b, false);
    }
    return true;
}

} // namespace ih
