#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace ih::fields {

enum class NumberRead { Ok, NotANumber, OutOfRange };

/// Reads an authored JSON number into `out` when `N` can hold it: finite, and for whole-number
/// types within the type's range (a fraction is cut toward zero). Anything else leaves `out` as it
/// was: nlohmann's own conversion would throw on text or wrap a value that does not fit.
template <class N>
NumberRead ReadNumber(const nlohmann::json& j, N& out) {
    static_assert(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>);
    using Limits = std::numeric_limits<N>;
    if (!j.is_number()) return NumberRead::NotANumber;
    if constexpr (std::is_integral_v<N>) {
        if (j.is_number_unsigned()) {
            if (j.get<uint64_t>() > uint64_t(Limits::max())) return NumberRead::OutOfRange;
        } else if (j.is_number_integer()) {
            int64_t i = j.get<int64_t>();
            if (i < int64_t(Limits::min()) || (i > 0 && uint64_t(i) > uint64_t(Limits::max())))
                return NumberRead::OutOfRange;
        } else {
            // max() + 1 is a power of two, exact as a double, so the upper test is exact too.
            double d = j.get<double>();
            if (!std::isfinite(d) || d < double(Limits::min()) || d >= double(Limits::max()) + 1.0)
                return NumberRead::OutOfRange;
            out = N(d);
            return NumberRead::Ok;
        }
        out = j.get<N>();
    } else {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::abs(d) > double(Limits::max())) return NumberRead::OutOfRange;
        out = N(d);
    }
    return NumberRead::Ok;
}

} // namespace ih::fields
