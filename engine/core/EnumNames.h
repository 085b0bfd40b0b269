#pragma once
#include <string_view>

namespace ih {

/// Specialise for an enumeration whose member names are authored as text:
///   template <> struct EnumNames<E> { static constexpr bool defined = true;
///     static const char* ToName(E); static bool FromName(std::string_view, E&); };
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

} // namespace ih
