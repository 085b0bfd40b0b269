#pragma once
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

/// A stretch of shown text in one colour: bytes [begin, end) of the shown string.
struct ColorRun {
    uint32_t begin = 0;
    uint32_t end = 0;
    Color color{1, 1, 1, 1};
};

/// Colour mark-up of text labels: `<color=green>10</color>`, `<color=#ff8800>`,
/// `<color=#ff880080>`, quoted values (`<color="red">`), nested to any depth. A tag that is not a
/// known, well-formed colour tag, a closing tag without an opening one and an opening tag that is
/// never closed are shown as written. Nothing here fails on any input.
class RichText {
public:
    /// Splits `source` into the text to show (`shown`, tags removed) and its colour runs, which
    /// cover `shown` in order without gaps. Untagged text takes `base`; tagged text takes the tag's
    /// colour with its alpha multiplied by the base alpha. Reuses the capacity of both outputs.
    static void Parse(std::string_view source, const Color& base, std::string& shown,
                      std::vector<ColorRun>& runs);
    /// A colour by name (aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey/gray,
    /// lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white,
    /// yellow; any letter case) or as #RGB, #RGBA, #RRGGBB, #RRGGBBAA. False (out untouched) otherwise.
    static bool ParseColor(std::string_view text, Color& out);
};

} // namespace ih
