/*
 * Checks that colour markup turns into the text a label shows plus a list of coloured byte ranges
 * over that text. Two helpers run the parser, one pairing each range with its substring and one
 * keeping the shown text alone, and tables of source strings are compared with the result. A
 * fixed-seed run of random bytes then checks that the ranges tile the shown text, and the colour
 * parser is called directly for names and hex forms.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ih::test {
namespace {

const Color kBase{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1}, kGreen{0, 128.f / 255, 0, 1}, kYellow{1, 1, 0, 1};

struct Span {
    std::string text;
    Color color;
};

// Run offsets count bytes of the shown text, not of the source: with "got 10 coins" shown, the
// green run is bytes 4 to 6, end excluded.
std::vector<Span> Spans(std::string_view src, Color base = kBase) {
    std::string shown;
    std::vector<ColorRun> runs;
    RichText::Parse(src, base, shown, runs);
    std::vector<Span> out;
    for (auto& r : runs)
        out.push_back({shown.substr(r.begin, r.end - r.begin), r.color});
    return out;
}

std::string Shown(std::string_view src) {
    std::string shown;
    std::vector<ColorRun> runs;
    RichText::Parse(src, kBase, shown, runs);
    return shown;
}

TEST(RichText, ColourTagsSplitTheTextIntoRuns) {
    struct Case {
        const char* source;
        std::vector<Span> spans;
    } cases[] = {
        {"plain", {{"plain", kBase}}},
        {"got <color=green>10</color> coins", {{"got ", kBase}, {"10", kGreen}, {" coins", kBase}}},
        {"<color=red>a<color=yellow>b</color>c</color>d",
         {{"a", kRed}, {"b", kYellow}, {"c", kRed}, {"d", kBase}}},
        {"<color=#ff0000>x</color>", {{"x", kRed}}},
        {"<color=#FF000080>x</color>", {{"x", Color(1, 0, 0, 128.f / 255)}}},
        {"<color=\"red\">q</color>", {{"q", kRed}}},
        {"<COLOR=Red>up</COLOR>", {{"up", kRed}}},
        {"<color=red>Уничтожь</color> 5", {{"Уничтожь", kRed}, {" 5", kBase}}},
        {"<color=red></color>", {}},
    };
    for (const Case& c : cases) {
        auto got = Spans(c.source);
        // Stops on a differing count, since the loop below indexes both lists. Tags around nothing
        // must give no run, not an empty one.
        ASSERT_EQ(got.size(), c.spans.size()) << c.source;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.spans[i].text) << c.source;
            // The tolerance is below one 8-bit step (1/255 is about 0.0039), so a channel off by
            // one fails.
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[i].color[k], c.spans[i].color[k], 1e-3f) << c.source;
        }
    }
}

TEST(RichText, TaggedColoursKeepTheLabelsAlpha) {
    auto got = Spans("<color=red>faded</color>", Color(1, 1, 1, 0.5f));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0].color.w, 0.5f);
}

// An opening tag counts only when something closes it. With red and green opened and a single
// close, the close pairs with the inner green one and the red tag stays in the shown text.
TEST(RichText, UnknownAndMalformedTagsAreShownAsWritten) {
    struct Case {
        const char* source;
        const char* shown;
    } cases[] = {
        {"<b>bold</b>", "<b>bold</b>"},
        {"<size=20>big</size>", "<size=20>big</size>"},
        {"<color=>x</color>", "<color=>x</color>"},
        {"<color=notacolour>x</color>", "<color=notacolour>x</color>"},
        {"<color=#12345>x</color>", "<color=#12345>x</color>"},
        {"<color=#ggg>x</color>", "<color=#ggg>x</color>"},
        {"<color=red>never closed", "<color=red>never closed"},
        {"stray</color> close", "stray</color> close"},
        {"a < b > c", "a < b > c"},
        {"5 <", "5 <"},
        {"<<color=red>x</color>", "<x"},
        {"<color=red>a</color></color>", "a</color>"},
        {"<color=red><color=green>a</color>", "<color=red>a"},
        {"<color=red", "<color=red"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.source), c.shown) << c.source;
}

TEST(RichText, AnyBytesParseWithoutGapsOrOverlaps) {
    std::mt19937 rng(7);
    const char alphabet[] = "<>/=#color redgin\"'\xd0\x96\xff";
    std::string shown;
    std::vector<ColorRun> runs;
    for (int n = 0; n < 2000; ++n) {
        std::string s;
        size_t len = rng() % 40;
        // Bytes are drawn singly, so the two bytes of Ж can come apart; the -1 keeps the
        // terminating NUL out.
        for (size_t i = 0; i < len; ++i)
            s += alphabet[rng() % (sizeof(alphabet) - 1)];
        if (n % 3 == 0) s = "<color=red>" + s;
        RichText::Parse(s, kBase, shown, runs);
        // Where the next run must begin. The output variables are reused, so runs left over from
        // the previous string would fail here too.
        uint32_t at = 0;
        for (const ColorRun& r : runs) {
            ASSERT_EQ(r.begin, at) << s;
            ASSERT_LT(r.begin, r.end) << s;
            at = r.end;
        }
        ASSERT_EQ(at, shown.size()) << s;
        ASSERT_LE(shown.size(), s.size());
    }
}

TEST(RichText, ColourNamesAndHexForms) {
    Color c;
    EXPECT_TRUE(RichText::ParseColor("orange", c));
    EXPECT_NEAR(c.y, 165.f / 255, 1e-4f);
    // Short hex doubles each digit: 0f08 reads as 00 ff 00 88, so green is 255 and alpha is 0x88 =
    // 136.
    EXPECT_TRUE(RichText::ParseColor("#0f08", c));
    EXPECT_NEAR(c.y, 1, 1e-4f);
    EXPECT_NEAR(c.w, 136.f / 255, 1e-4f);
    EXPECT_TRUE(RichText::ParseColor("gray", c));
    EXPECT_FALSE(RichText::ParseColor("", c));
    EXPECT_FALSE(RichText::ParseColor("#", c));
    EXPECT_FALSE(RichText::ParseColor("redd", c));
}

} // namespace
} // namespace ih::test
