/*
 * Decodes, writes and steps through UTF-8 by byte index. PrevBoundary, NextBoundary and Length
 * rest on Next, which moves at least one byte, so loops over broken text end. Next reads s[i]
 * unchecked: i must be below the size.
 */
#include "engine/ui/Utf8.h"

namespace ih::utf8 {

char32_t Next(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        i++;
        return b0;
    }
    int extra;
    char32_t c, min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, min = 0x10000;
    } else {
        i++;
        return kReplacement;
    }
    // A three-byte lead at index 1 needs indices 2 and 3, so a size of 3 is too short: 1 + 2 >= 3.
    if (i + size_t(extra) >= s.size()) { // truncated at the end
        i++;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = byte(i + size_t(k));
        if ((b & 0xC0) != 0x80) {
            i++;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // The bytes C0 80 decode to 0, below the two-byte minimum of 0x80, and are rejected as
    // overlong.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        i++;
        return kReplacement;
    }
    i += size_t(extra) + 1;
    return c;
}

void Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: the top bits give 3, the low six 0x29.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

size_t PrevBoundary(std::string_view s, size_t i) {
    if (i == 0) return 0;
    if (i > s.size()) return s.size();
    // Walk back over continuation bytes, at most three, so broken text still moves.
    size_t j = i - 1;
    for (int k = 0; k < 3 && j > 0 && (uint8_t(s[j]) & 0xC0) == 0x80; ++k)
        j--;
    size_t probe = j;
    Next(s, probe);
    // The lead counts only if decoding from it ends exactly at i. For "a" and a stray 0x80 with i
    // = 2, decoding from 0 ends at 1, so the answer is 1.
    return probe == i ? j : i - 1;
}

size_t NextBoundary(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    Next(s, i);
    return i;
}

size_t Snap(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    // Three steps suffice, as a code point has at most three continuation bytes.
    for (int k = 0; k < 3 && i > 0 && (uint8_t(s[i]) & 0xC0) == 0x80; ++k)
        i--;
    return i;
}

size_t Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n)
        Next(s, i);
    return n;
}

} // namespace ih::utf8
