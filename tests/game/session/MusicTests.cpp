// The chase's music player and its caption, on the authored caption template with the engine's
// silent backend (a voice lasts its clip's length there as on a device).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/menu/MusicWindow.h"
#include "game/session/AudioHandler.h"
#include "game/session/GeneralGameUIHolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ih::test {
namespace {

constexpr int kFps = 30;

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::SetRoot("assets");
        SceneManager::CreateEmptyScene("music");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        AudioSystem::Get().UseNullBackend();
        Random::InitState(5);
        const Template* t = AssetDatabase::FindTemplate("MusicWindow");
        ASSERT_NE(t, nullptr);
        GameObject* caption = Instantiate(t);
        ASSERT_NE(caption, nullptr);
        window = caption->GetComponent<MusicWindow>();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->author && window->track);
        auto* holder = GameObject::Create("GeneralGameUIHolder")->AddComponent<GeneralGameUIHolder>();
        holder->windows.musicWindow = window;
    }
    void TearDown() override {
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
    }
    // The player, with the given tracks (clip, author, title).
    void Player(std::vector<AudioHandler::GameMusic> music) {
        GameObject* go = GameObject::Create("Music");
        source = go->AddComponent<AudioSource>();
        source->group = "music";
        handler = go->AddComponent<AudioHandler>();
        handler->music = std::move(music);
    }
    static void Seconds(double s) {
        for (int i = 0, n = int(s * kFps + 0.5); i < n; ++i)
            EngineLoop::RunFrame(1.0 / kFps);
    }
    bool CaptionShown() const { return window->gameObject()->activeSelf(); }
    std::string CaptionTrack() const { return window->track->text; }
    std::string CaptionAuthor() const { return window->author->text; }

    MusicWindow* window = nullptr;
    AudioSource* source = nullptr;
    AudioHandler* handler = nullptr;
};

TEST_F(MusicTest, AfterASilentSecondATrackStartsAndItsCaptionShowsForTenSeconds) {
    Player({{"MusicDustRunner", "Oleg Marin", "Dust Runner"}});
    EXPECT_FALSE(CaptionShown()); // the template starts hidden
    Seconds(0.9);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(CaptionShown());
    Seconds(0.2); // the first look, one second in
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(CaptionShown());
    EXPECT_EQ(CaptionAuthor(), "Oleg Marin");
    EXPECT_EQ(CaptionTrack(), "Dust Runner");
    Seconds(9.8); // 10.9 s in
    EXPECT_TRUE(CaptionShown());
    Seconds(0.3);
    EXPECT_FALSE(CaptionShown()) << "hidden 10 s after it was shown";
    EXPECT_TRUE(source->isPlaying()) << "the track plays on";
    Seconds(20);
    EXPECT_FALSE(CaptionShown()) << "no new caption while the track plays";
}

TEST_F(MusicTest, WhenATrackEndsTheNextComesWithinASecondWithAFreshCaption) {
    Player({{"ExplosionBig", "Someone", "Short Piece"}}); // 2.05 s long
    Seconds(1.1);
    ASSERT_TRUE(source->isPlaying());
    Seconds(2.0); // 3.1 s: ended at 3.05
    EXPECT_FALSE(source->isPlaying());
    Seconds(1.0); // the look at 4 s starts it again
    EXPECT_TRUE(source->isPlaying());
    // Shown again at 4 s, then at 7 s, 10 s...: an earlier hide never cuts a newer caption short.
    Seconds(8.0); // 12.1 s: 11 s after the first caption
    EXPECT_TRUE(CaptionShown());
}

TEST_F(MusicTest, TracksArePickedUniformlyAndMayRepeat) {
    // Clips shorter than a frame: every look finds the player silent and picks anew.
    Player({{"ImpactMetal", "a", "One"}, {"ImpactGround", "b", "Two"}, {"ShotLight", "c", "Three"}});
    std::map<std::string, int> picks;
    int repeats = 0;
    std::string last;
    Seconds(0.5);
    for (int i = 0; i < 600; ++i) {
        Seconds(1.0);
        ASSERT_TRUE(CaptionShown());
        const std::string now = CaptionTrack();
        picks[now]++;
        repeats += now == last;
        last = now;
    }
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [track, n] : picks)
        EXPECT_NEAR(n, 200, 45) << track; // about four standard deviations
    EXPECT_GT(repeats, 100) << "a third of the picks repeat the track before";
}

TEST_F(MusicTest, ATrackThatDoesNotLoadStaysSilentAndShowsNothing) {
    Player({{"NoSuchTrack", "x", "Missing"}});
    Seconds(3.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(CaptionShown());
    int errors = 0;
    for (const auto& e : Debug::captured())
        errors += e.text.find("NoSuchTrack") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(MusicTest, NoMusicAtAllIsAWarningNotACrash) {
    Player({});
    Seconds(2.5);
    EXPECT_FALSE(CaptionShown());
    bool warned = false;
    for (const auto& e : Debug::captured())
        warned |= e.level == LogLevel::Warning && e.text.find("no music") != std::string::npos;
    EXPECT_TRUE(warned);
}

// The chase scene's track list names recipes that exist, with the author and title the recipes
// carry, on a source in the music group.
TEST(ChaseMusicContent, TheSceneListsTheRecipesWithTheirAuthorsAndTitles) {
    auto scene = AssetDatabase::ReadJson("assets/scenes/GeneralGameState.json", nullptr);
    ASSERT_TRUE(scene);
    const nlohmann::json* records = nullptr;
    std::string group;
    for (const auto& object : (*scene)["objects"]) {
        if (!object.contains("components")) continue;
        for (const auto& c : object["components"]) {
            if (c.value("type", "") == "AudioHandler") records = &c["music"];
            if (c.value("type", "") == "AudioSource" && object.value("name", "") == "Music")
                group = c.value("group", "");
        }
    }
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(group, "music");
    ASSERT_GE(records->size(), 3u);
    for (const auto& r : *records) {
        const std::string clip = r["music"].get<std::string>();
        auto recipe = AssetDatabase::ReadJson("assets/audio/" + clip + ".json", nullptr);
        ASSERT_TRUE(recipe) << clip;
        EXPECT_EQ(r["author"], (*recipe)["author"]) << clip;
        EXPECT_EQ(r["track"], (*recipe)["title"]) << clip;
    }
}

} // namespace
} // namespace ih::test
