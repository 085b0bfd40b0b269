#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ih::utf8 {

/// U+FFFD, shown for bytes that are not valid UTF-8.
inline constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the code point starting at s[i] and advances i past it. Invalid or truncated sequences
/// (and overlong forms, surrogates, values above U+10FFFF) yield U+FFFD and advance one byte.
char32_t Next(std::string_view s, size_t& i);
/// Appends the UTF-8 form of `c` (U+FFFD for values that are not code points).
void Append(std::string& out, char32_t c);
/// Byte index of the code point boundary before `i` (0 stays 0).
size_t PrevBoundary(std::string_view s, size_t i);
/// Byte index of the code point boundary after `i` (the size stays the size).
size_t NextBoundary(std::string_view s, size_t i);
/// `i` moved back to the start of the code point it falls in (the size stays the size).
size_t Snap(std::string_view s, size_t i);
/// Number of code points.
size_t Length(std::string_view s);

} // namespace ih::utf8
