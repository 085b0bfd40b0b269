#pragma once
#include <cstdint>
#include <string>

namespace ih {

/// Which of the 32 layers collide with which (symmetric; everything collides by default). Rays
/// and overlaps ignore it: they take their own layer mask.
class CollisionMatrix {
public:
    /// Bit i set: `layer` collides with layer i. 0 for a layer outside 0..31.
    static uint32_t Mask(int layer);
    static bool Collides(int a, int b);
    static void SetCollides(int a, int b, bool collide);
    /// Every layer collides with every other.
    static void Reset();
    /// Changes with every edit, so the physics world can re-filter its pairs.
    static uint64_t revision();

    /// Reads the "collision" key of the project file: {"ignore": [["LayerA", "LayerB"], ...],
    /// "only": {"LayerA": ["LayerB", ...], ...}}, layer names as in its "layers" array. "ignore"
    /// separates pairs of layers; "only" leaves a layer colliding with the listed layers and no
    /// others (an empty list: with nothing). A missing key leaves everything colliding; a broken
    /// entry is reported and skipped, the rest still applies. False when the file is unreadable
    /// or the key is malformed (the matrix is then left as everything colliding).
    static bool Load(const std::string& projectFile);
};

} // namespace ih
