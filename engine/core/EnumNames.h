#pragma once
#include <cstddef>
#include <iterator>
#include <string_view>

namespace ih {

/// Specialise for an enumeration whose member names are authored as text:
///   template <> struct EnumNames<E> { static constexpr bool defined = true;
///     static const char* ToName(E); static bool FromName(std::string_view, E&); };
/// An enumeration whose members count up from 0 writes its names once, in a list that both the
/// declaration and the names are made from:
///   #define IH_SLIDER_DIRECTIONS(X) X(LeftToRight) X(RightToLeft)
///   enum class SliderDirection : uint8_t { IH_SLIDER_DIRECTIONS(IH_ENUM_MEMBER) };
///   IH_ENUM_NAMES(SliderDirection, IH_SLIDER_DIRECTIONS)
/// ToName gives the first member's name for a value that is no member; FromName matches exactly
/// (case matters).
template <class E> struct EnumNames { static constexpr bool defined = false; };

namespace enum_names {
/// The name at `index`, or the first name when the index is past the end.
template <size_t N> constexpr const char* At(const char* const (&names)[N], size_t index) {
    return index < N ? names[index] : names[0];
}
/// The index of exactly `name`, or N when there is none.
template <size_t N> constexpr size_t Find(const char* const (&names)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return i;
    return N;
}
} // namespace enum_names

} // namespace ih

#define IH_ENUM_MEMBER(m) m,
#define IH_ENUM_MEMBER_NAME(m) #m,
// Inside namespace ih, after the enumeration made from the same LIST.
#define IH_ENUM_NAMES(E, LIST)                                                                               \
    template <> struct EnumNames<E> {                                                                        \
        static constexpr bool defined = true;                                                                \
        static constexpr const char* kNames[] = {LIST(IH_ENUM_MEMBER_NAME)};                                 \
        static constexpr size_t kCount = std::size(kNames);                                                  \
        static const char* ToName(E v) { return enum_names::At(kNames, size_t(v)); }                         \
        static bool FromName(std::string_view n, E& out) {                                                   \
            const size_t i = enum_names::Find(kNames, n);                                                    \
            if (i == kCount) return false;                                                                   \
            out = E(i);                                                                                      \
            return true;                                                                                     \
        }                                                                                                    \
    };
