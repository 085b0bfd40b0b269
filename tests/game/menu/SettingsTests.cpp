// The player's settings file: values round-trip, damage is set aside and never becomes the last
// good copy, wrong single values fall back alone, and applying reaches the audio groups, the
// language and the frame-rate cap.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileStore.h"
#include "game/framework/UpdateManager.h"
#include "game/menu/GameSettings.h"
#include "game/menu/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ih::test {
namespace {

namespace fs = std::filesystem;

// GameSettings is static, so the fixture resets it on both sides of each test and gives every test
// its own folder.
class SettingsTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The process number and the test name keep runs at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("ih_settings_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Set before any settings call, because the settings file is looked for under this path.
        Application::SetPersistentDataPath(dir.string());
        GameSettings::Reset();
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
    }
    void TearDown() override {
        GameSettings::Reset();
        // The choice is dropped as well as the language, since a chosen language would be kept
        // over the scene changes of later tests.
        Localization::SetChosenLanguage(false, GameEnums::Language::RU);
        Localization::SetUpLanguage(GameEnums::Language::RU);
        // The two caps are separate values with different resting states, 60 and 30, so each is
        // put back on its own.
        Application::SetTargetFrameRate(60);
        UpdateManager::targetFrameRate = 30;
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
        fs::remove_all(dir);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the next call reads it.
    void WriteFile(const std::string& text) { std::ofstream(GameSettings::FilePath()) << text; }
    // A file that cannot be opened reads as an empty string.
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts warnings since the last ClearCapture, so a test that loads repeatedly has to clear in
    // between.
    int Warnings() const {
        int n = 0;
        for (const auto& e : Debug::captured())
            if (e.level == LogLevel::Warning) n++;
        return n;
    }
};

TEST_F(SettingsTest, EveryValueRoundTripsThroughTheFile) {
    // The values are given by position and must follow the order of the fields in SettingsValues.
    // Volumes of 0 are included because a zero could be mistaken for a missing value.
    SettingsValues cases[] = {
        SettingsValues{},
        SettingsValues{0.f, 0.f, SettingsLanguage::Russian, false, false, 60, true},
        SettingsValues{1.f, 0.25f, SettingsLanguage::English, true, false, 30, false},
        SettingsValues{0.5f, 1.f, SettingsLanguage::Device, false, true, 60, false},
    };
    for (const SettingsValues& v : cases) {
        ASSERT_TRUE(GameSettings::Change(v));
        // Drops the values held in memory, so what is compared below can only have come from the
        // file.
        GameSettings::Reset();
        GameSettings::LoadAndApply();
        EXPECT_EQ(GameSettings::values(), v) << ReadFile(GameSettings::FilePath());
    }
    EXPECT_EQ(Warnings(), 0);
    // The save files are not touched.
    EXPECT_FALSE(fs::exists(dir / "player.data"));
}

// A first start is not a fault: a missing file gives defaults, no warning and no new file.
TEST_F(SettingsTest, NoFileMeansDefaultsWithoutAWord) {
    GameSettings::LoadAndApply();
    EXPECT_EQ(GameSettings::values(), SettingsValues{});
    EXPECT_EQ(Warnings(), 0);
    EXPECT_FALSE(fs::exists(GameSettings::FilePath())) << "reading writes nothing";
}

TEST_F(SettingsTest, ADamagedFileIsSetAsideAndNeverBecomesTheLastGoodCopy) {
    // Four kinds of damage: JSON cut off in the middle, valid JSON that is not an object, bytes
    // that are no JSON, and an empty file.
    for (const char* damage : {"{\"musicVolume\": 0.3,", "[1, 2, 3]", "\x01\x02garbage", ""}) {
        SCOPED_TRACE(damage);
        // Empties the folder so that the file count below belongs to this kind of damage alone.
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove(e.path());
        Debug::ClearCapture();
        WriteFile(damage);
        GameSettings::LoadAndApply();
        // From the second pass on, the previous one has left a music volume of 0.1 in memory, so
        // this also shows that a damaged file brings the defaults back.
        EXPECT_EQ(GameSettings::values(), SettingsValues{});
        EXPECT_EQ(Warnings(), 1) << "one line in the log";
        EXPECT_FALSE(fs::exists(GameSettings::FilePath()));
        int aside = 0;
        // Looks only at the start of the name, as the part after the prefix varies.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0) {
                aside++;
                EXPECT_EQ(ReadFile(e.path()), damage) << "kept as it was";
            }
        EXPECT_EQ(aside, 1);
        // The next save starts afresh: no last good copy made of the damage.
        SettingsValues v;
        v.musicVolume = 0.1f;
        ASSERT_TRUE(GameSettings::Change(v));
        // The damaged file has been moved away, so this save finds no earlier file to keep as a
        // last good copy.
        EXPECT_FALSE(fs::exists(FileStore::LastGoodPathFor(GameSettings::FilePath())));
    }
}

TEST_F(SettingsTest, AWrongValueFallsBackAloneAndTheRestIsKept) {
    // Four values are wrong: a volume of 3, the language FR, a cap of 45 and a text where a
    // yes-or-no value belongs. Three are good, and the unknown key extra must do no harm.
    WriteFile(R"({"musicVolume": 3, "effectsVolume": 0.4, "language": "FR", "shadows": false,
                  "frameRateCap": 45, "antiAliasing": "yes", "fullScreen": true, "extra": 1})");
    GameSettings::LoadAndApply();
    // Starts from the defaults and changes only the three good values, so the four wrong ones are
    // expected at their defaults.
    SettingsValues want;
    want.effectsVolume = 0.4f;
    want.shadows = false;
    want.fullScreen = true;
    EXPECT_EQ(GameSettings::values(), want);
    EXPECT_EQ(Warnings(), 1) << "all the wrong values in one line";
    EXPECT_TRUE(fs::exists(GameSettings::FilePath())) << "a file with a wrong value is not damaged";
}

// Records what the audio system hands over to the backend.
class RecordingBackend final : public AudioBackend {
public:
    // Points at a vector owned by the test, which must outlive this backend.
    std::vector<VoiceParams>* log;
    explicit RecordingBackend(std::vector<VoiceParams>* l) : log(l) {}
    const char* name() const override { return "recording"; }
    uint32_t CreateBuffer(const AudioClip&) override { return 1; }
    void DestroyBuffer(uint32_t) override {}
    int Play(uint32_t, const VoiceParams& p) override {
        log->push_back(p);
        return int(log->size());
    }
    // Logs to the same list as Play, so the list has to be cleared to see the updates of one frame
    // alone.
    void Update(int, const VoiceParams& p) override { log->push_back(p); }
    void Stop(int) override {}
    void SetListener(const Vec3&, const Quat&, float) override {}
};

TEST_F(SettingsTest, VolumesReachTheirAudioGroups) {
    SceneManager::CreateEmptyScene("audio");
    std::vector<VoiceParams> handed;
    AudioSystem::Get().SetBackend(std::make_unique<RecordingBackend>(&handed));
    // Two seconds of silence, 44100 samples at 22050 per second, far longer than the one frame
    // played.
    auto clip = AudioClip::FromFloats("settings-test", 22050, 1, std::vector<float>(44100, 0.f));
    AudioSource* music = GameObject::Create("music")->AddComponent<AudioSource>();
    music->group = "music";
    music->loop = true;
    music->SetClip(clip);
    AudioSource* effect = GameObject::Create("effect")->AddComponent<AudioSource>();
    // No group is set on this source, unlike the music, and it is expected to follow the effects
    // volume.
    effect->SetClip(clip);
    effect->loop = true;
    SettingsValues v;
    v.musicVolume = 0.25f;
    v.effectsVolume = 0.5f;
    ASSERT_TRUE(GameSettings::Change(v));
    EXPECT_FLOAT_EQ(AudioSystem::Get().groupVolume(AudioGroup::Music), 0.25f);
    EXPECT_FLOAT_EQ(AudioSystem::Get().groupVolume(AudioGroup::Effects), 0.5f);
    music->Play();
    effect->Play();
    // Throws away what Play handed over, leaving one entry per source from the next frame.
    handed.clear();
    EngineLoop::RunFrame(1.0 / 30.0);
    // An ASSERT, because the lines below index into the list. They also rely on the music being
    // handed over before the effect.
    ASSERT_EQ(handed.size(), 2u);
    // The gain is the group's volume times the source's own.
    EXPECT_FLOAT_EQ(handed[0].gain, 0.25f * music->volume);
    EXPECT_FLOAT_EQ(handed[1].gain, 0.5f * effect->volume);
    // Loaded again at the next start.
    AudioSystem::Get().SetGroupVolume(AudioGroup::Music, 1.f);
    // The music group was just forced to 1, so only loading the file can bring back 0.25.
    GameSettings::LoadAndApply();
    EXPECT_FLOAT_EQ(AudioSystem::Get().groupVolume(AudioGroup::Music), 0.25f);
    // The recording backend points at a local vector, so it is replaced before that vector goes
    // away. The group volumes are reset here because the fixture does not do it.
    AudioSystem::Get().UseNullBackend();
    AudioSystem::Get().SetGroupVolume(AudioGroup::Music, 1.f);
    AudioSystem::Get().SetGroupVolume(AudioGroup::Effects, 1.f);
}

TEST_F(SettingsTest, LanguageAndFrameRateApplyAtOnce) {
    int changes = 0;
    // The listener refers to a local counter, so it is removed by its id before the test ends.
    uint64_t id = Localization::OnLanguageChanged().Add([&] { changes++; });
    SettingsValues v;
    v.language = SettingsLanguage::English;
    v.frameRateCap = 60;
    ASSERT_TRUE(GameSettings::Change(v));
    EXPECT_EQ(Localization::currentLanguage(), GameEnums::Language::ENG);
    EXPECT_TRUE(Localization::hasChosenLanguage()) << "kept over the next scene change";
    // Exactly one: storing the choice and switching the language must not notify twice.
    EXPECT_EQ(changes, 1) << "labels are told";
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(UpdateManager::targetFrameRate, 60) << "and every scene's start keeps it";
    v.language = SettingsLanguage::Russian;
    GameSettings::Change(v);
    EXPECT_EQ(Localization::currentLanguage(), GameEnums::Language::RU);
    // Going back to the device clears the choice and takes the system language at once, without
    // waiting for a scene change.
    v.language = SettingsLanguage::Device;
    GameSettings::Change(v);
    EXPECT_FALSE(Localization::hasChosenLanguage());
    // Worked out from the machine's own language, so the test does not depend on where it runs.
    EXPECT_EQ(Localization::currentLanguage(), Localization::LanguageOf(Application::systemLanguage()));
    Localization::OnLanguageChanged().Remove(id);
}

} // namespace
} // namespace ih::test
