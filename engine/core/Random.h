#pragma once
#include <cstdint>
#include <random>

namespace ih {

/// The one process-wide random generator. Seed it for a repeatable run.
class Random {
public:
    static void InitState(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive] (bounds may come in either order).
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float value();
    static std::mt19937_64& generator();
};

} // namespace ih
