/*
 * Checks sound playback, synthesized clips and WAV decoding without an audio device. The playback
 * tests share a fixture that puts one source in an empty scene on the null backend and advances
 * the engine in steps of 1/30 s, so playing time can be counted in frames. The recipe and WAV
 * tests feed small inputs, good and damaged, straight to the clip loaders and compare lengths,
 * levels and error texts. The audio system, clip cache and debug log are global, so the fixture
 * resets them before each of its tests.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace ih::test {
namespace {

class AudioTest : public ::testing::Test {
protected:
    // Clearing the clip cache makes each test load its clips afresh, and clearing the capture lets
    // the tests that read the log see only messages from here on. The source is created last, once
    // the scene and backend are in place.
    void SetUp() override {
        AssetDatabase::SetRoot("assets");
        AudioClip::ClearCache();
        SceneManager::CreateEmptyScene("audio-test");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        AudioSystem::Get().UseNullBackend();
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    // Echoing is switched back on because the setting is global and would otherwise stay off for
    // tests outside this fixture.
    void TearDown() override {
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
    // The sample count is seconds times rate, so 0.5 s at 44100 Hz makes 22050 zeros. Silent clips
    // will do because these tests measure time, not sound.
    static std::shared_ptr<AudioClip> Silence(double seconds, int rate = 44100) {
        return AudioClip::FromFloats("silence", rate, 1, std::vector<float>(size_t(seconds * rate), 0.f));
    }
    // Frames until the source stops (at most `limit`).
    int FramesPlaying(int limit = 1000) {
        int n = 0;
        // The limit ends the loop for a source that never stops; the result is then `limit`, which
        // fails the comparison instead of hanging the test.
        while (source->isPlaying() && n < limit) {
            Frames(1);
            n++;
        }
        return n;
    }
    AudioSource* source = nullptr;
};

// The expected count is seconds * 30 / pitch, rounded up to a whole frame. One second at pitch 2
// takes 15 frames; pitch 100 is held at 4, giving 7.5 and so 8 frames.
TEST_F(AudioTest, IsPlayingLastsTheClipLengthOverPitchWithoutADevice) {
    struct Case {
        double seconds;
        float pitch;
        int frames; // 1/30 s each
    } cases[] = {
        {1.0, 1, 30}, {1.0, 2, 15}, {1.0, 0.5f, 60},
        {0.5, 1, 15}, {0.1, 1, 3},  {1.0, 100, 8}, // pitch caps at 4
    };
    for (const Case& c : cases) {
        source->SetClip(Silence(c.seconds));
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(FramesPlaying(), c.frames) << c.seconds << " s at pitch " << c.pitch;
    }
    // After the last clip has run out, no voice may be left behind in the system.
    EXPECT_EQ(AudioSystem::Get().activeVoiceCount(), 0);
}

TEST_F(AudioTest, OneShotsCountAsPlayingAndLoopsPlayUntilStopped) {
    // A music player that waits for silence before the next track relies on one-shots counting.
    source->PlayOneShot(Silence(0.5));
    EXPECT_EQ(FramesPlaying(), 15);

    source->SetClip(Silence(0.2));
    source->loop = true;
    source->Play();
    // 100 frames are about 3.3 s, over sixteen rounds of the 0.2 s clip, so the source can only
    // still be playing if it loops. The position must wrap as well and stay below the clip's
    // length.
    Frames(100);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.2f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Play restarts the main clip; one-shots ride along independently.
    source->loop = false;
    source->SetClip(Silence(1.0));
    source->Play();
    Frames(10);
    source->PlayOneShot(Silence(0.1));
    // Ten frames in, the second Play puts the main clip back to 0, so a full 30 frames follow and
    // not the remaining 20. The 0.1 s one-shot is over after 3 and does not affect the count.
    source->Play();
    EXPECT_NEAR(source->time(), 0, 1e-6);
    EXPECT_EQ(FramesPlaying(), 30);
}

TEST_F(AudioTest, DisabledOrDestroyedSourcesFallSilent) {
    source->SetClip(Silence(2));
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play(); // inactive: nothing starts
    EXPECT_FALSE(source->isPlaying());
    source->gameObject()->SetActive(true);
    source->Play();
    // The clip lasts 60 frames and only two are run, so a voice count of 0 comes from the
    // destruction and not from the clip ending.
    GameObject::Destroy(source->gameObject());
    Frames(2);
    EXPECT_EQ(AudioSystem::Get().activeVoiceCount(), 0);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* go = GameObject::Create("Music");
    // The object is inactive while the fields are filled in, so the clip name and playOnAwake are
    // already set when activation starts the sound.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = "MusicLoop";
    s->loop = true;
    s->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, RunsWithoutAWindowUseTheNullBackend) {
    for (bool headless : {true, false}) { // a test binary has no window either way
        Application::SetHeadless(headless);
        // Handing over no backend leaves the choice to the audio system, which must settle on the
        // null one whether or not headless is set.
        AudioSystem::Get().SetBackend(nullptr);
        EXPECT_STREQ(AudioSystem::Get().backend().name(), "null");
    }
    // The headless flag is global too, so it is put back before the log is searched. Falling back
    // to the null backend must not produce a warning.
    Application::SetHeadless(false);
    AudioSystem::Get().UseNullBackend();
    for (const auto& e : Debug::captured())
        EXPECT_NE(e.level, LogLevel::Warning) << e.text;
}

TEST_F(AudioTest, TheShowroomRecipesRender) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    } cases[] = {{"Shot", 0.1, 1.0}, {"Explosion", 1.0, 4.0}, {"MusicLoop", 4.0, 30.0}};
    for (const Case& c : cases) {
        auto clip = AudioClip::Load(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_GE(clip->length(), c.minSeconds) << c.name;
        EXPECT_LE(clip->length(), c.maxSeconds) << c.name;
        int peak = 0;
        // Samples are widened to int before abs, as -32768 has no positive counterpart in 16 bits.
        // The peak must lie between about a quarter of full scale and just below it.
        for (int16_t s : clip->samples())
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << c.name << " is nearly silent";
        EXPECT_LT(peak, 32767) << c.name << " clips hard";
        // This compares pointers: the second load must return the very same clip object, not an
        // equal copy.
        EXPECT_EQ(AudioClip::Load(c.name), clip); // loaded once
    }
    // The loop is exactly its bars long, so it repeats in time.
    auto doc = AssetDatabase::ReadJson("assets/audio/MusicLoop.json", nullptr);
    ASSERT_TRUE(doc);
    // Beats times 60 over beats per minute gives seconds; 32 beats at 120 would last 16 s.
    double bars = (*doc)["sequence"]["beats"].get<double>() * 60.0 / (*doc)["sequence"]["bpm"].get<double>();
    EXPECT_NEAR(AudioClip::Load("MusicLoop")->length(), bars, 1e-3);
}

// The same seed must give identical samples, compared without tolerance, and another seed must
// change the noise.
TEST_F(AudioTest, SynthesisIsRepeatable) {
    auto recipe = nlohmann::json::parse(R"({"seed": 3, "layers": [{"wave": "noise", "duration": 0.05}]})");
    std::vector<float> a, b;
    int rate = 0;
    std::string error;
    ASSERT_TRUE(SoundSynth::Render(recipe, a, rate, error)) << error;
    ASSERT_TRUE(SoundSynth::Render(recipe, b, rate, error)) << error;
    EXPECT_EQ(a, b);
    recipe["seed"] = 4;
    ASSERT_TRUE(SoundSynth::Render(recipe, b, rate, error));
    EXPECT_NE(a, b);
}

// Each recipe must yield no clip and an error containing the given text, which starts with the
// path of the offending field. In the case with start 100 and duration 100, each value is within
// 120, but the sound would end at 200 s.
TEST_F(AudioTest, BrokenRecipesNameTheFieldAndNeverCrash) {
    struct Case {
        const char* recipe;
        const char* error;
    } cases[] = {
        {R"([1, 2])", "recipe: expected an object"},
        {R"({})", "layers: a recipe needs at least one layer"},
        {R"({"layers": [{"wave": "sinus"}]})", "layers[0].wave: unknown wave \"sinus\""},
        {R"({"layers": [{"duration": -1}]})", "layers[0].duration: must be between 0 and 120"},
        {R"({"layers": [{"frequency": "high"}]})", "layers[0].frequency: expected a number"},
        {R"({"layers": [{"start": 100, "duration": 100}]})", "length: longer than 120 seconds"},
        {R"({"sampleRate": 10})", "sampleRate: must be between 8000 and 96000"},
        {R"({"sequence": {"bpm": 120, "tracks": [{"notes": [[0, "H2", 1]]}]}})",
         "sequence.tracks[0].notes[0]: unknown note \"H2\""},
        {R"({"sequence": {"tracks": [{"notes": [[0, "C3"]]}]}})",
         "sequence.tracks[0].notes[0]: expected [beat, note, beats]"},
        {R"({"sequence": {"tracks": {}}})", "sequence.tracks: expected a list"},
        {R"({"layers": [{"duration": 0, "release": 0}]})", "length: the sound has no length"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::FromRecipe("x", nlohmann::json::parse(c.recipe), error);
        EXPECT_FALSE(clip) << c.recipe;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.recipe << " -> " << error;
    }
}

TEST_F(AudioTest, AMissingClipIsReportedOnceAndPlaysNothing) {
    source->clip = "NoSuchSound";
    source->Play();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // A name that climbs out of the asset folder must not play either. The count below looks only
    // for the first name, so anything logged for this one does not disturb it.
    source->PlayOneShot("../../etc/passwd");
    EXPECT_FALSE(source->isPlaying());
    int lines = 0;
    for (const auto& e : Debug::captured())
        lines += e.text.find("NoSuchSound") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// Numbers are MIDI notes, where 69 is A4 at 440 Hz and each semitone is a factor of 2^(1/12). C4
// lies nine semitones lower, at 261.6256 Hz; A-1 lies five octaves lower, at 440 / 32 = 13.75 Hz.
TEST(SoundSynthNotes, NamesAndNumbers) {
    struct Case {
        nlohmann::json note;
        double hz;
    } cases[] = {{"A4", 440},       {"C4", 261.6256}, {"C#3", 138.5913},
                 {"Bb2", 116.5409}, {69, 440},        {"A-1", 13.75}};
    for (const Case& c : cases) {
        double hz = 0;
        ASSERT_TRUE(SoundSynth::NoteFrequency(c.note, hz)) << c.note;
        EXPECT_NEAR(hz, c.hz, 1e-3) << c.note;
    }
    double hz;
    // Among the refused names are an unknown letter, a missing octave, a two-digit octave, a
    // missing letter and an unknown accidental.
    for (const char* bad : {"H2", "C", "C44", "", "#4", "Cx4"})
        EXPECT_FALSE(SoundSynth::NoteFrequency(bad, hz)) << bad;
    EXPECT_FALSE(SoundSynth::NoteFrequency(nlohmann::json::array(), hz));
}

// A WAV file in memory: RIFF header, fmt chunk, data chunk.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, uint32_t claimedDataSize = ~0u) {
    std::vector<uint8_t> out;
    // RIFF numbers are little-endian, lowest byte first: 22050, or 0x5622, is written as 22 56 00
    // 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 36 bytes of remaining header plus the
    // data. It follows the real data even when the data chunk claims another size.
    u32(uint32_t(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(uint16_t(channels * bits / 8));
    u16(bits);
    tag("data");
    // The default ~0u means the true size; any other value is written as given, to build a file
    // whose data chunk claims more than it holds.
    u32(claimedDataSize == ~0u ? uint32_t(data.size()) : claimedDataSize);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Each first sample encodes half of full scale: 0x4000 of 0x8000 in 16 bits, (192 - 128) / 128 in
// unsigned 8 bits, 0x400000 of 0x800000 in 24 bits. Bytes are listed lowest first.
TEST(WavFiles, EncodingsDecodeToTheSameLevels) {
    float half = 0.5f;
    uint8_t f[4];
    std::memcpy(f, &half, 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int channels;
        float first;
    } cases[] = {
        {"16-bit", Wav(1, 1, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), 1, 0.5f},
        {"8-bit unsigned", Wav(1, 1, 22050, 8, {192, 64}), 1, 0.5f},
        {"24-bit", Wav(1, 1, 22050, 24, {0, 0, 0x40, 0, 0, 0xC0}), 1, 0.5f},
        {"32-bit float", Wav(3, 1, 22050, 32, {f[0], f[1], f[2], f[3]}), 1, 0.5f},
        {"stereo 16-bit", Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), 2, 0.5f},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::FromWavBytes("w", c.bytes, error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->channels(), c.channels) << c.what;
        EXPECT_EQ(clip->frequency(), 22050) << c.what;
        // The tolerance covers the small gap between scaling by 32767 and by 32768.
        EXPECT_NEAR(clip->samples()[0] / 32767.f, c.first, 1e-3f) << c.what;
    }
    std::string error;
    // 16000 bytes at 2 bytes per mono sample are 8000 frames, which last 1 s at 8000 Hz.
    auto clip = AudioClip::FromWavBytes("w", Wav(1, 1, 8000, 16, std::vector<uint8_t>(16000, 0)), error);
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
}

// Damage in the header or an unsupported format must give an error, while a data chunk that ends
// early is still decoded. That case claims 1000000 bytes but holds 4, which make the two 16-bit
// frames expected below.
TEST(WavFiles, DamagedFilesAreRefusedOrCutShort) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error; // null: decodes
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", std::vector<uint8_t>(100, 'x'), "not a RIFF/WAVE file"},
        {"three channels", Wav(1, 3, 22050, 16, {0, 0, 0, 0, 0, 0}), "3 channels"},
        {"adpcm", Wav(2, 1, 22050, 4, {0, 0}), "unsupported encoding"},
        {"silly rate", Wav(1, 1, 5, 16, {0, 0}), "sample rate 5 Hz"},
        {"data cut off", Wav(1, 1, 22050, 16, {0, 0x40, 0, 0x40}, 1000000), nullptr},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::FromWavBytes("w", c.bytes, error);
        if (c.error) {
            EXPECT_FALSE(clip) << c.what;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << " -> " << error;
        } else {
            ASSERT_TRUE(clip) << c.what << ": " << error;
            EXPECT_EQ(clip->sampleFrames(), 2u);
        }
    }
    std::vector<uint8_t> header = Wav(1, 1, 22050, 16, {0, 0});
    // Cuts the 46-byte file at every length from 0 to 45. The results are ignored, since some cuts
    // may still decode; what counts is that each call returns.
    for (size_t cut = 0; cut < header.size(); ++cut) { // every truncation of a valid file
        std::string error;
        std::vector<uint8_t> part(header.begin(), header.begin() + long(cut));
        (void)AudioClip::FromWavBytes("w", part, error);
    }
}

} // namespace
} // namespace ih::test
