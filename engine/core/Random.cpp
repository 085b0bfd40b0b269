#include "engine/core/Random.h"

namespace ih {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 g(0x1badd00dULL);
    return g;
}

void Random::InitState(uint64_t seed) { generator().seed(seed); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Unsigned span avoids overflow for ranges wider than INT_MAX.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    uint64_t r = generator()() % span;
    return int(int64_t(lo) + int64_t(r));
}

float Random::value() {
    // 24 random bits give every float in [0, 1] on an even grid, 1 included.
    uint64_t r = generator()() >> 40;
    return float(double(r) / double((1u << 24) - 1));
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

} // namespace ih
