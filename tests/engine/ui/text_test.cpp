/*
 * Exercises text from the font up to the finished label: glyphs baked into the atlas, lines
 * wrapped and aligned in a box, caret positions, and the quads a label adds to the draw list. Most
 * tests lay a string out through one shared helper and read the lines or quads back; the label
 * test goes through the whole UI system instead. The default font is shared by the process, so it
 * is reset before each test and again after its path setting changes.
 */
#include "engine/core/Settings.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

#include "UiWorld.h"

namespace ih::test {
namespace {

class TextTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        Font::ResetDefault();
        font = Font::Default();
        ASSERT_NE(font, nullptr) << "DejaVu Sans (fonts-dejavu-core) is needed";
    }
    // Covers the whole string with one white run, its end counted in bytes, and replaces the
    // result of the previous call, so anything needed from an earlier layout must be copied first,
    // as the wrap test does with the full width.
    void Lay(std::string_view s, TextStyle style, float w, float h = 100) {
        std::vector<ColorRun> runs{{0, uint32_t(s.size()), Color(1)}};
        layout.Build(*font, s, runs, style, w, h);
    }
    Font* font = nullptr;
    TextLayout layout;
};

TEST_F(TextTest, CyrillicAndLatinGlyphsBakeIntoTheAtlas) {
    for (char32_t c : {U'A', U'ж', U'Ж', U'ё', U'$'})
        EXPECT_TRUE(font->HasGlyph(c)) << uint32_t(c);
    const Font::Glyph& g = font->GetGlyph(U'Ж', 32);
    ASSERT_GT(g.width, 10);
    ASSERT_GT(g.height, 10);
    int lit = 0;
    // The glyph's box is read out of the atlas row by row, with atlasSize as the row stride; a box
    // that was reserved but left blank would fail the count.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            lit +=
                font->atlasPixels()[size_t(g.atlasY + y) * size_t(font->atlasSize()) + size_t(g.atlasX + x)] >
                128;
    EXPECT_GT(lit, 40);
    EXPECT_EQ(font->GetGlyph(' ', 32).width, 0); // blanks take no atlas space
    EXPECT_GT(font->GetGlyph(' ', 32).advance, 0);
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksWordsLongerThanTheLine) {
    TextStyle style;
    style.pixelSize = 20;
    Lay("Уничтожь 5 врагов", style, 1000);
    EXPECT_EQ(layout.lines().size(), 1u);
    float full = layout.contentWidth();

    // At 70% of the full width the last word no longer fits. The space it breaks at belongs to
    // neither end of the first line, and the second baseline is lower because y points up.
    Lay("Уничтожь 5 врагов", style, full * 0.7f);
    ASSERT_EQ(layout.lines().size(), 2u);
    std::string first(std::string_view("Уничтожь 5 врагов")
                          .substr(layout.lines()[0].begin, layout.lines()[0].end - layout.lines()[0].begin));
    EXPECT_EQ(first, "Уничтожь 5");
    EXPECT_LT(layout.lines()[1].baseline, layout.lines()[0].baseline);
    for (const auto& l : layout.lines())
        EXPECT_LE(l.width, full * 0.7f + 0.01f);

    Lay("Supercalifragilistic", style, 60);
    EXPECT_GT(layout.lines().size(), 2u);
    for (const auto& l : layout.lines())
        EXPECT_LE(l.width, 60.01f);

    style.wrap = false;
    Lay("Supercalifragilistic", style, 60);
    EXPECT_EQ(layout.lines().size(), 1u);

    // The trailing newline opens a third, empty line.
    Lay("one\ntwo\n", style, 500);
    EXPECT_EQ(layout.lines().size(), 3u);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox) {
    TextStyle style;
    style.pixelSize = 16;
    for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        style.alignment = a;
        Lay("Hi", style, 300, 100);
        const auto& l = layout.lines()[0];
        // Relies on the anchors being numbered row by row as left, centre, right, so the remainder
        // is the column: LowerRight gives 2 and expects the line to start at 300 minus its width.
        int col = int(a) % 3;
        float want = col == 0 ? 0 : col == 1 ? (300 - l.width) / 2 : 300 - l.width;
        EXPECT_NEAR(l.x, want, 1.f);
        for (const auto& q : layout.quads()) {
            EXPECT_GE(q.rect.y, -8.f);
            EXPECT_LE(q.rect.y + q.rect.height, 108.f);
        }
    }
}

TEST_F(TextTest, CaretPositionsFollowTheTextAndMapBack) {
    TextStyle style;
    style.pixelSize = 18;
    std::string s = "ab Жк";
    Lay(s, style, 500);
    // Below zero, so that a first caret at x = 0 still counts as moving right.
    float prev = -1;
    // Steps over whole characters: the offsets visited are 0, 1, 2, 3, 5 and 7, as Ж and к take
    // two bytes each. The end of the text is a caret position too, and the break leaves before
    // stepping past it.
    for (size_t i = 0; i <= s.size(); i = utf8::NextBoundary(s, i)) {
        Vec2 p = layout.CaretPosition(uint32_t(i));
        EXPECT_GT(p.x, prev) << i;
        // Half a unit right of a caret is still nearer to it than to the next one, so the same
        // index must come back.
        EXPECT_EQ(layout.IndexAt(p + Vec2(0.5f, 2)), i);
        prev = p.x;
        if (i == s.size()) break;
    }
}

TEST_F(TextTest, LabelDrawsColouredGlyphQuadsFromMarkup) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect("Label", canvas, Vec2(0), Vec2(400, 60));
    Text* t = go->AddComponent<Text>();
    t->fontSize = 24;
    t->text = "<color=green>10</color> <color=#ff0000>Ж</color> <i>";
    UiDrawList list;
    UiSystem::Get().BuildDrawList(list);
    // "10", "Ж", and the literal "<i>" are drawn; the tags are not.
    ASSERT_EQ(list.size(), 2u + 1u + 3u);
    EXPECT_NEAR(list.quads()[0].color.y, 128.f / 255, 1e-3f);
    // Quads follow the text and spaces add none, so index 2 is Ж, after the two digits.
    EXPECT_NEAR(list.quads()[2].color.x, 1, 1e-3f);
    EXPECT_NEAR(list.quads()[2].color.y, 0, 1e-3f);
    EXPECT_EQ(t->shownText(), "10 Ж <i>");
    for (const UiQuad& q : list.quads()) {
        EXPECT_NE(q.texture, 0u);
        // The 400-wide label is centred on the 1280-wide screen, so it spans 440 to 840.
        EXPECT_GE(q.rect.x, 440.f);
        EXPECT_LE(q.rect.x + q.rect.width, 840.f);
    }
}

TEST_F(TextTest, AFontPathThatCannotBeReadFallsBackToTheDefault) {
    Settings::Set("font.path", "/nonexistent/font.ttf");
    // Drops the font loaded in SetUp, so that the next Default() call takes up the new path.
    Font::ResetDefault();
    Font* f = Font::Default();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->path(), Font::kDefaultPath);
    bool logged = false;
    for (const auto& e : Debug::captured())
        logged |= e.text.find("/nonexistent/font.ttf") != std::string::npos;
    EXPECT_TRUE(logged);
    // Settings outlive the test, so the path is put back for whatever runs next.
    Settings::Set("font.path", Font::kDefaultPath);
    Font::ResetDefault();
}

} // namespace
} // namespace ih::test
