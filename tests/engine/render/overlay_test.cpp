/*
 * Covers two parts of UI drawing: a list that stores with each quad the clip in force when it was
 * added, and a table of textures reached by id. The clip test reads the stored quads back after
 * nested, surplus and disjoint clips. The texture test follows entries from creation to removal;
 * that table is static, so the test clears it before and after.
 */
#include "engine/core/Debug.h"
#include "engine/render/UiDrawList.h"

#include <gtest/gtest.h>

namespace ih {
namespace {

TEST(UiDrawListTest, ClipsNestAndPop) {
    UiDrawList list;
    list.AddRect({0, 0, 10, 10}, Color(1));
    EXPECT_FALSE(list.quads()[0].clip.empty());
    list.PushClip({0, 0, 100, 100});
    list.PushClip({50, 50, 100, 100});
    list.AddRect({60, 60, 10, 10}, Color(1));
    list.PopClip();
    list.AddImage({1, 2, 3, 4}, 7, Vec4(0, 0, 0.5f, 0.5f), Color(1, 0, 0, 1), 2);
    list.PopClip();
    list.PopClip(); // one too many is harmless
    list.AddRect({0, 0, 1, 1}, Color(1));
    ASSERT_EQ(list.size(), 4u);
    // The inner clip is cut by the outer one: 50..150 against 0..100 leaves x = 50, width 50.
    const UiRect& nested = list.quads()[1].clip;
    EXPECT_EQ(nested.x, 50);
    EXPECT_EQ(nested.width, 50);
    EXPECT_EQ(list.quads()[2].clip.width, 100);
    EXPECT_EQ(list.quads()[2].texture, 7u);
    EXPECT_EQ(list.quads()[2].cornerRadius, 2);
    EXPECT_EQ(list.quads()[3].clip.width, UiQuad::kNoClip.width);

    // Disjoint clips draw nothing rather than everything.
    list.PushClip({0, 0, 10, 10});
    list.PushClip({20, 20, 10, 10});
    list.AddRect({0, 0, 100, 100}, Color(1));
    EXPECT_TRUE(list.quads().back().clip.empty());
    list.Clear();
    EXPECT_EQ(list.size(), 0u);
    // Two clips were still pushed when the list was cleared, so this shows that Clear drops the
    // clips along with the quads.
    list.AddRect({0, 0, 1, 1}, Color(1));
    EXPECT_EQ(list.quads()[0].clip.width, UiQuad::kNoClip.width);
}

TEST(UiTexturesTest, CreateUpdateDestroy) {
    Debug::SetEchoToStderr(false);
    UiTextures::Clear();
    const uint8_t px[4] = {1, 2, 3, 4};
    // Four bytes fit both textures: 2x2 at one byte a pixel, and 1x1 at four.
    UiTextureId a = UiTextures::Create(2, 2, UiTextureFormat::Alpha8, px);
    UiTextureId b = UiTextures::Create(1, 1, UiTextureFormat::RGBA8, px);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(UiTextures::size(a), Vec2(2, 2));
    EXPECT_EQ(UiTextures::Find(a)->pixels[3], 4);
    // Lowered by hand, so the check below proves that Update raises it again.
    UiTextures::Find(a)->dirty = false;
    const uint8_t px2[4] = {9, 9, 9, 9};
    EXPECT_TRUE(UiTextures::Update(a, px2));
    EXPECT_TRUE(UiTextures::Find(a)->dirty);
    EXPECT_EQ(UiTextures::Find(a)->pixels[0], 9);
    UiTextures::Destroy(a);
    EXPECT_FALSE(UiTextures::exists(a));
    EXPECT_FALSE(UiTextures::Update(a, px2));
    UiTextureId c = UiTextures::Create(1, 1, UiTextureFormat::RGBA8, nullptr);
    EXPECT_NE(c, a); // ids are not handed out twice
    EXPECT_EQ(UiTextures::Find(c)->pixels[0], 0);
    // A refused size gives id 0, which is why a real id must differ from 0.
    EXPECT_EQ(UiTextures::Create(0, 5, UiTextureFormat::RGBA8, px), 0u);
    EXPECT_EQ(UiTextures::Create(9000, 5, UiTextureFormat::RGBA8, nullptr), 0u);
    EXPECT_EQ(UiTextures::size(12345), Vec2(0));
    UiTextures::Clear();
    Debug::SetEchoToStderr(true);
}

} // namespace
} // namespace ih
