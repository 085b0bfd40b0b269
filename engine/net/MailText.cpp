/*
 * Checks text and addresses for mail headers, and encodes headers, bodies and dates for the wire.
 * NextCodePoint is the shared UTF-8 decoder: IsOneCleanLine rejects the text when it fails, while
 * HeaderText carries the byte through and goes on. HeaderText uses Base64 without line breaks
 * inside each encoded word. A body passes through CanonicalLineBreaks before Base64, since its
 * breaks are out of reach once encoded. The functions keep no state between calls.
 */
#include "engine/net/MailText.h"

#include <cstdint>
#include <cstdio>

namespace ih::mailtext {

namespace {

// Decodes one code point at `i`, advancing `i`; false on malformed or overlong UTF-8.
bool NextCodePoint(std::string_view s, size_t& i, uint32_t& cp) {
    // char may be signed, and a lead byte such as 0xC3 would then be negative and pass the test
    // for ASCII below. The caller must pass an `i` inside the text.
    const auto byte = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t b = byte(i);
    size_t extra;
    if (b < 0x80) {
        cp = b;
        extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07;
        extra = 3;
    } else {
        return false;
    }
    // The last byte needed is at i + extra. `i` moves at the very end, so after false the caller
    // still stands on the bad byte.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest value allowed for each count of extra bytes. C1 81 decodes to 0x41, which is below
    // 0x80, so this overlong form of "A" is refused. The surrogate range and values past 0x10FFFF
    // are refused as well.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

bool IsAtext(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    for (char s : std::string_view("!#$%&'*+-/=?^_`{|}~"))
        if (c == s) return true;
    return false;
}

bool IsDotAtom(std::string_view s) {
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '.') {
            // Reading i - 1 stays in range because a leading dot was refused above.
            if (s[i - 1] == '.') return false;
        } else if (!IsAtext(s[i])) {
            return false;
        }
    }
    return true;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

bool IsOneCleanLine(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        uint32_t cp;
        if (!NextCodePoint(text, i, cp)) return false;
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
    }
    return true;
}

bool IsPlainAddress(std::string_view address) {
    size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
    // 254 is the longest address a path may carry.
    return address.size() <= 254 && IsDotAtom(address.substr(0, at)) && IsDotAtom(address.substr(at + 1));
}

std::string Base64(std::string_view bytes, size_t lineLength) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 + (lineLength ? bytes.size() / lineLength * 2 + 2 : 0));
    size_t column = 0;
    const auto put = [&](char c) {
        out += c;
        if (lineLength && ++column == lineLength) {
            out += "\r\n";
            column = 0;
        }
    };
    // Three bytes become four characters of six bits each. A single last byte 0x41 gives n =
    // 0x410000, so both indexes are 16 and the output is "QQ==".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
        put(kAlphabet[(n >> 18) & 63]);
        put(kAlphabet[(n >> 12) & 63]);
        put(i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=');
        put(i + 2 < bytes.size() ? kAlphabet[n & 63] : '=');
    }
    // A line that came out exactly full was already ended by `put`; without the column test it
    // would get a second break.
    if (lineLength && column > 0) out += "\r\n";
    return out;
}

std::string HeaderText(std::string_view utf8) {
    // "Subject: " takes 9 of the 78 characters a header line should keep to.
    bool plain = utf8.size() <= 69;
    // Line breaks count as control characters here, so a value returned as is cannot start a new
    // header line.
    for (char c : utf8)
        if (uint8_t(c) < 0x20 || uint8_t(c) >= 0x7F) plain = false;
    // An encoded word is parsed as one, so text that merely looks like one is encoded too.
    if (plain && utf8.find("=?") == std::string_view::npos) return std::string(utf8);

    // Each encoded word carries at most 39 bytes (52 base64 characters, 64 with its frame, so even
    // the first line with "Subject: " stays under 76) and never splits a code point.
    std::string out;
    for (size_t start = 0; start < utf8.size();) {
        size_t end = start;
        // Takes whole code points while they fit. With two-byte characters, 19 make 38 bytes and
        // the next would reach 40, so the word ends at 38. The test on `end` makes sure each word
        // takes something and the outer loop moves on.
        while (end < utf8.size()) {
            size_t next = end;
            uint32_t cp;
            if (!NextCodePoint(utf8, next, cp)) next = end + 1; // carry stray bytes through
            if (next - start > 39 && end > start) break;
            end = next;
        }
        // A line break followed by a space continues the header. Decoders drop the white space
        // between neighbouring encoded words, so the pieces join up again.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(utf8.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

std::string CanonicalLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // The "\n" of a "\r\n" pair is skipped along with it, or the pair would come out as two
        // breaks.
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Rfc5322Date(std::time_t utc) {
    // Fixed English names, where strftime would follow the locale. tm_wday counts from Sunday as 0
    // and tm_mon from January as 0, which is the order of these tables.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    gmtime_r(&utc, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[tm.tm_wday], tm.tm_mday,
                  kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

} // namespace ih::mailtext
