/*
 * Turns colour mark-up into plain text plus colour runs in three passes: cut the source into
 * tokens, pair the tags, then emit the pieces under a stack of open colours. ReadTag decides
 * whether a bracketed piece is a tag and leaves its value to ParseColor. The token and stack
 * vectors belong to the thread, so calls on different threads do not share them.
 */
#include "engine/ui/RichText.h"

#include <array>

namespace ih {

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

constexpr std::array<NamedColor, 23> kNamed{{
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
}};

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Returns -1 for a character that is not a hex digit, which ParseColor uses to reject the whole
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One piece of the source: literal text or a colour tag.
struct Token {
    enum Kind : uint8_t { Literal, Open, Close } kind;
    // Set in pass 2 on both tags of a pair; a tag without it is emitted with its brackets as
    // ordinary text.
    bool matched = false;
    uint32_t begin, end; // source bytes
    Color color{1};
};

// Recognises the tag in source[lt..gt] (both brackets included).
Token ReadTag(std::string_view source, size_t lt, size_t gt) {
    // Starts as Literal, so each early return below means "not a tag".
    Token t{Token::Literal, false, uint32_t(lt), uint32_t(gt + 1)};
    std::string_view body = source.substr(lt + 1, gt - lt - 1);
    if (EqualsNoCase(body, "/color")) {
        t.kind = Token::Close;
        return t;
    }
    constexpr std::string_view kOpen = "color=";
    // The size test also rejects "color=" with nothing after it.
    if (body.size() <= kOpen.size() || !EqualsNoCase(body.substr(0, kOpen.size()), kOpen)) return t;
    std::string_view value = body.substr(kOpen.size());
    // Needs two characters, or a lone quote would count as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (RichText::ParseColor(value, t.color)) t.kind = Token::Open;
    return t;
}

} // namespace

bool RichText::ParseColor(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        std::string_view hex = text.substr(1);
        size_t n = hex.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        int digits[8];
        // All digits are checked before out is written, so a bad one leaves the caller's colour
        // alone.
        for (size_t i = 0; i < n; ++i)
            if ((digits[i] = HexDigit(hex[i])) < 0) return false;
        // Alpha stays 1 when the value has only three channels.
        float ch[4] = {1, 1, 1, 1};
        if (n <= 4) {
            // Times 17 doubles the digit: 8 becomes 136, the same as hex 88, and f becomes 255.
            for (size_t i = 0; i < n; ++i)
                ch[i] = float(digits[i] * 17) / 255.f;
        } else {
            for (size_t i = 0; i < n / 2; ++i)
                ch[i] = float(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.f;
        }
        out = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    for (const NamedColor& c : kNamed)
        if (EqualsNoCase(text, c.name)) {
            out = Color(float((c.rgb >> 16) & 0xff) / 255.f, float((c.rgb >> 8) & 0xff) / 255.f,
                        float(c.rgb & 0xff) / 255.f, 1.f);
            return true;
        }
    return false;
}

// The source must not point into shown, which is cleared first and appended to while the source is
// still being read.
void RichText::Parse(std::string_view source, const Color& base, std::string& shown,
                     std::vector<ColorRun>& runs) {
    shown.clear();
    runs.clear();
    // Scratch kept across calls: labels re-parse whenever their text changes, often every frame.
    static thread_local std::vector<Token> tokens;
    static thread_local std::vector<size_t> open;
    tokens.clear();
    open.clear();

    // Pass 1: cut the source into literal text and candidate tags.
    size_t literalStart = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] != '<') continue;
        size_t gt = i + 1;
        // Stopping at another '<' lets a stray bracket stay text without hiding a later tag: in "a
        // < b <color=red>" the first '<' is passed over and the second is tried on its own.
        while (gt < source.size() && source[gt] != '>' && source[gt] != '<')
            gt++;
        if (gt >= source.size() || source[gt] != '>') continue; // no closing bracket: text
        Token t = ReadTag(source, i, gt);
        // literalStart is not moved here, so an unknown tag stays inside the surrounding literal
        // piece.
        if (t.kind == Token::Literal) continue;
        if (i > literalStart) tokens.push_back({Token::Literal, false, uint32_t(literalStart), uint32_t(i)});
        tokens.push_back(t);
        literalStart = gt + 1;
        i = gt;
    }
    if (literalStart < source.size())
        tokens.push_back({Token::Literal, false, uint32_t(literalStart), uint32_t(source.size())});

    // Pass 2: pair opening and closing tags; unpaired ones stay text.
    for (size_t k = 0; k < tokens.size(); ++k) {
        // A closing tag takes the nearest open one. In "<color=red>a<color=blue>b</color>" it
        // pairs with blue, and the red tag is shown as text.
        if (tokens[k].kind == Token::Open)
            open.push_back(k);
        else if (tokens[k].kind == Token::Close && !open.empty()) {
            tokens[open.back()].matched = tokens[k].matched = true;
            open.pop_back();
        }
    }

    // Pass 3: emit the shown text with a colour stack (`open` is reused as the stack).
    open.clear();
    auto current = [&]() {
        if (open.empty()) return base;
        Color c = tokens[open.back()].color;
        // Only the base alpha is multiplied in; a nested tag replaces the outer tag's colour and
        // alpha.
        c.w *= base.w;
        return c;
    };
    auto emit = [&](uint32_t b, uint32_t e) {
        if (e <= b) return;
        uint32_t start = uint32_t(shown.size());
        shown.append(source.substr(b, e - b));
        Color c = current();
        // Joins neighbouring pieces of equal colour, such as an unpaired tag and the text beside
        // it, into one run.
        if (!runs.empty() && runs.back().end == start && runs.back().color == c)
            runs.back().end = uint32_t(shown.size());
        else
            runs.push_back({start, uint32_t(shown.size()), c});
    };
    // Popping needs no empty check: a matched closing tag comes after its opening tag, which was
    // pushed here.
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == Token::Literal || !t.matched)
            emit(t.begin, t.end);
        else if (t.kind == Token::Open)
            open.push_back(k);
        else
            open.pop_back();
    }
}

} // namespace ih
