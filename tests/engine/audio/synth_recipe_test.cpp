// The synthesizer's arrangement features, and every recipe the game ships.
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace ih::test {
namespace {
using nlohmann::json;

// Parses the recipe and renders it. A refused recipe only marks the test as failed and adds the
// error and the recipe to the message, so the caller still gets whatever samples were written and
// its own checks run on them. The text must be well-formed JSON, because json::parse throws
// otherwise.
std::vector<float> Render(const std::string& text, int* rateOut = nullptr) {
    std::vector<float> s;
    int rate = 0;
    std::string error;
    EXPECT_TRUE(SoundSynth::Render(json::parse(text), s, rate, error)) << error << "\n" << text;
    if (rateOut) *rateOut = rate;
    return s;
}

// Largest absolute sample in [from, to) seconds.
float PeakIn(const std::vector<float>& s, int rate, double from, double to) {
    float p = 0;
    // The end is cut to the sample count, so a window that lies past the end of the clip gives 0
    // instead of reading out of bounds.
    for (size_t i = size_t(from * rate); i < std::min(s.size(), size_t(to * rate)); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

// Counts sign changes, which is two per cycle of a plain tone. A sample of exactly zero counts as
// positive, so touching zero from above adds nothing. The loop starts one sample in because each
// step looks back at the previous one.
int Crossings(const std::vector<float>& s, int rate, double from, double to) {
    int n = 0;
    for (size_t i = size_t(from * rate) + 1; i < std::min(s.size(), size_t(to * rate)); ++i)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// The riff is 4 beats long, so two rounds from beat 0 fill beats 0 to 8, and the third play starts
// at beat 8. Its last number moves the notes by semitones: 2 turns A2 into B2, C3 into D3 and E3
// into F#3.
TEST(SynthArrangement, PatternsPlayLikeTheNotesWrittenOut) {
    // Twice the riff, then once a whole tone up, against the same notes written out.
    auto arranged = Render(R"({"sampleRate": 8000, "sequence": {"bpm": 120, "beats": 12,
        "patterns": {"riff": {"beats": 4, "notes": [[0, "A2", 1], [1, "C3", 0.5, 0.5], [2, ["E3", "A3"], 2]]}},
        "tracks": [{"wave": "saw", "gain": 0.2, "play": [["riff", 0, 2], ["riff", 8, 1, 2]]}]}})");
    auto written = Render(R"({"sampleRate": 8000, "sequence": {"bpm": 120, "beats": 12,
        "tracks": [{"wave": "saw", "gain": 0.2, "notes": [
            [0, "A2", 1], [1, "C3", 0.5, 0.5], [2, ["E3", "A3"], 2],
            [4, "A2", 1], [5, "C3", 0.5, 0.5], [6, ["E3", "A3"], 2],
            [8, "B2", 1], [9, "D3", 0.5, 0.5], [10, ["F#3", "B3"], 2]]}]}})");
    ASSERT_EQ(arranged.size(), written.size());
    // Compared without tolerance: a pattern has to give the same samples as its notes written by
    // hand, not merely a similar sound.
    EXPECT_EQ(arranged, written);
}

TEST(SynthArrangement, AChordIsItsNotesTogether) {
    // One track plays three notes at once, against three tracks with one note each at the same
    // gain. Equality means a chord is not turned down for sharing a track.
    auto chord = Render(R"({"sequence": {"bpm": 60, "tracks": [
        {"wave": "triangle", "gain": 0.2, "notes": [[0, ["C4", "E4", "G4"], 1]]}]}})");
    auto apart = Render(R"({"sequence": {"bpm": 60, "tracks": [
        {"wave": "triangle", "gain": 0.2, "notes": [[0, "C4", 1]]},
        {"wave": "triangle", "gain": 0.2, "notes": [[0, "E4", 1]]},
        {"wave": "triangle", "gain": 0.2, "notes": [[0, "G4", 1]]}]}})");
    EXPECT_EQ(chord, apart);
}

TEST(SynthArrangement, ADrumSweepDropsThePitchOverTheNote) {
    int rate = 0;
    auto kick = Render(R"({"sequence": {"bpm": 60, "tracks": [
        {"wave": "sine", "sweep": 0.25, "sustain": 1, "notes": [[0, "A3", 1]]}]}})", &rate);
    // 220 Hz at the start, 55 Hz at the end: four times the crossings early on.
    int early = Crossings(kick, rate, 0.0, 0.1), late = Crossings(kick, rate, 0.9, 1.0);
    // A 220 Hz tone held for 0.1 s would cross zero 44 times. The factor 0.93 allows for the pitch
    // already falling inside that window, giving about 41, and 35 to 46 crossings pass.
    EXPECT_NEAR(early, 2 * 220 * 0.1 * 0.93, 6);
    // At a steady 55 Hz there would be 11 crossings. The pitch is still slightly above that at 0.9
    // s, hence 1.04 and about 11.4, and 8 to 15 pass.
    EXPECT_NEAR(late, 2 * 55 * 0.1 * 1.04, 4);
}

TEST(SynthArrangement, EchoesRepeatAndWrapAroundALoop) {
    int rate = 0;
    // A click, then echoes at 1 s and 2 s, each half the one before (gain low: the limiter stays linear).
    auto once = Render(R"({"gain": 0.1, "length": 2.5, "sequence": {"bpm": 60, "tracks": [
        {"wave": "square", "attack": 0.0005, "decay": 0.02, "sustain": 0, "release": 0, "frequency": 500,
         "echo": {"beats": 1, "feedback": 0.5, "mix": 0.5}, "notes": [[0, "C5", 0.05]]}]}})", &rate);
    float click = PeakIn(once, rate, 0, 0.05);
    // The checks below divide by this peak, so a silent or very faint click has to stop the test
    // here.
    ASSERT_GT(click, 0.05f);
    // At 60 bpm a beat is one second, so the first echo starts at 1 s. Its level is the mix, 0.5.
    // The window opens a little early to catch the onset.
    EXPECT_NEAR(PeakIn(once, rate, 0.95, 1.1) / click, 0.5, 0.03);
    // The second echo has also passed through the feedback once: 0.5 * 0.5 = 0.25 of the click.
    EXPECT_NEAR(PeakIn(once, rate, 1.95, 2.1) / click, 0.25, 0.03);
    // Between the click and its first echo there must be near silence, otherwise the peaks above
    // could come from a ringing note.
    EXPECT_LT(PeakIn(once, rate, 0.3, 0.9), 1e-4f);
    // Looping: the echo of a click near the end sounds at the start of the next round.
    auto looped = Render(R"({"gain": 0.1, "loop": true, "sequence": {"bpm": 60, "beats": 1.5, "tracks": [
        {"wave": "square", "attack": 0.0005, "decay": 0.02, "sustain": 0, "release": 0, "frequency": 500,
         "echo": {"beats": 1, "feedback": 0, "mix": 0.5}, "notes": [[0.9, "C5", 0.05]]}]}})", &rate);
    // The note starts at 0.9 s and its echo is due at 1.9 s, past the 1.5 s loop, so it lands at
    // 1.9 - 1.5 = 0.4 s. With feedback at 0 there is one echo, which is compared with the dry
    // click at 0.9 s.
    EXPECT_NEAR(PeakIn(looped, rate, 0.35, 0.5) / PeakIn(looped, rate, 0.85, 1.0), 0.5, 0.03);
}

TEST(SynthArrangement, BrokenArrangementsNameTheField) {
    struct Case {
        const char* recipe;
        // A part of the expected message, not the whole of it. Some cases give just the path of
        // the field, others just the reason.
        const char* error;
    } cases[] = {
        {R"({"sequence": {"tracks": [{"play": [["verse", 0]]}]}})", "sequence.tracks[0].play[0]: no pattern \"verse\""},
        {R"({"sequence": {"patterns": {"a": {"beats": 4, "notes": []}}, "tracks": [{"play": [["a"]]}]}})",
         "sequence.tracks[0].play[0]: expected [pattern, beat, times, transpose]"},
        {R"({"sequence": {"patterns": {"a": {"notes": []}}, "tracks": [{"play": [["a", 0]]}]}})",
         "pattern \"a\" needs beats and notes"},
        {R"({"sequence": {"patterns": {"a": {"beats": 4, "notes": [[0, "Q1", 1]]}}, "tracks": [{"play": [["a", 0]]}]}})",
         "patterns.a.notes[0]: unknown note \"Q1\""},
        {R"({"sequence": {"tracks": [{"notes": [[0, [], 1]]}]}})", "sequence.tracks[0].notes[0]: an empty chord"},
        {R"({"sequence": {"tracks": [{"notes": [[0, "C3", 1, 9]]}]}})", "velocity must be between 0 and 4"},
        {R"({"sequence": {"tracks": [{"echo": {"beats": 1, "feedback": 1.5}, "notes": [[0, "C3", 1]]}]}})",
         "sequence.tracks[0].echo.feedback: must be between 0 and 0.95"},
        {R"({"sequence": {"tracks": [{"sweep": 0, "notes": [[0, "C3", 1]]}]}})", "sequence.tracks[0].sweep"},
        {R"({"sequence": {"tracks": [{"wave": "sine"}]}})", "sequence.tracks[0].notes: expected a list"},
        {R"({"layers": [{"detune": 500}]})", "layers[0].detune: must be between 0 and 100"},
    };
    for (const Case& c : cases) {
        std::vector<float> s;
        int rate = 0;
        std::string error;
        // The recipes are valid JSON, so the refusal has to come from the synthesizer and not from
        // the parser. A failed expectation does not end the loop, so the remaining cases still
        // run.
        EXPECT_FALSE(SoundSynth::Render(json::parse(c.recipe), s, rate, error)) << c.recipe;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.recipe << " -> " << error;
    }
}

// Every recipe under assets/audio, rendered the way the game loads it.
class ShippedRecipes : public ::testing::Test {
protected:
    // The root is relative, so the tests must run from the directory that holds assets. Clearing
    // the cache keeps clips loaded by an earlier test from standing in for a fresh load. The echo
    // setting is global, which is why TearDown turns it back on.
    void SetUp() override {
        AssetDatabase::SetRoot("assets");
        AudioClip::ClearCache();
        Debug::SetEchoToStderr(false);
    }
    void TearDown() override { Debug::SetEchoToStderr(true); }
};

TEST_F(ShippedRecipes, EveryClipSoundsWithoutClipping) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("assets/audio")) {
        if (entry.path().extension() != ".json") continue;
        // Load takes the bare name, without directory or extension.
        const std::string name = entry.path().stem().string();
        auto clip = AudioClip::Load(name);
        ASSERT_TRUE(clip) << name;
        double sum = 0;
        int full = 0;
        for (int16_t s : clip->samples()) {
            // Squares are summed as doubles because a loud 16-bit sample squared is near 1.07e9,
            // and a few of those would overflow an int.
            sum += double(s) * s;
            full += std::abs(int(s)) >= 32700;
        }
        // Level relative to full scale: -30 dB is a root mean square of about 1036 out of 32768.
        double rmsDb = 20 * std::log10(std::sqrt(sum / double(clip->samples().size())) / 32768.0);
        EXPECT_GT(rmsDb, -30) << name << " is nearly silent";
        EXPECT_LT(clip->peak(), 0.995f) << name;
        EXPECT_EQ(full, 0) << name << " reaches full scale";
        count++;
    }
    // Without this, a directory with no recipes in it would pass.
    EXPECT_GT(count, 0);
}

TEST_F(ShippedRecipes, TheChaseSoundsLastWhatTheyShould) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
        bool loops;
    } cases[] = {
        {"ShotLight", 0.05, 0.3, false},      {"ShotMedium", 0.08, 0.4, false},
        {"ShotHeavy", 0.2, 0.8, false},       {"RocketLaunch", 0.4, 1.5, false},
        {"HookShot", 0.3, 1.0, false},        {"ExplosionSmall", 0.4, 1.5, false},
        {"ExplosionBig", 1.2, 3.5, false},    {"ImpactMetal", 0.05, 0.4, false},
        {"ImpactGround", 0.05, 0.4, false},   {"HelicopterRotor", 0.5, 4, true},
        {"TruckEngine", 0.5, 4, true},        {"MusicIronRoad", 60, 120, true},
        {"MusicDustRunner", 60, 120, true},   {"MusicSteelConvoy", 60, 120, true},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::Load(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_GE(clip->length(), c.minSeconds) << c.name;
        EXPECT_LE(clip->length(), c.maxSeconds) << c.name;
        auto doc = AssetDatabase::ReadJson(std::string("assets/audio/") + c.name + ".json", nullptr);
        ASSERT_TRUE(doc);
        // A recipe that leaves the key out counts as one that does not loop.
        EXPECT_EQ(doc->value("loop", false), c.loops) << c.name;
        if (!c.loops) continue;
        // No click where the loop starts again: the step from the last sample to the first is
        // no bigger than the biggest step inside the clip.
        const auto& s = clip->samples();
        // Differences are taken as int, since two 16-bit samples can lie up to 65535 apart.
        int inner = 0;
        for (size_t i = 1; i < s.size(); ++i)
            inner = std::max(inner, std::abs(int(s[i]) - int(s[i - 1])));
        EXPECT_LE(std::abs(int(s.front()) - int(s.back())), inner) << c.name;
    }
}

TEST_F(ShippedRecipes, APrefetchedClipIsTheOneLoadMakesAndErrorsWaitForLoad) {
    // The reference copy is loaded first. Clearing the cache afterwards forces the prefetch to
    // make the clip again instead of finding this one.
    auto direct = AudioClip::Load("MusicSteelConvoy");
    ASSERT_TRUE(direct);
    AudioClip::ClearCache();
    Debug::ClearCapture();
    AudioClip::Prefetch("MusicSteelConvoy");
    AudioClip::Prefetch("MusicSteelConvoy"); // asked twice, made once
    AudioClip::Prefetch("NoSuchMusic");
    EXPECT_TRUE(Debug::captured().empty()) << "the worker logs nothing";
    auto fetched = AudioClip::Load("MusicSteelConvoy");
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->samples(), direct->samples());
    // Compares the returned handles and not their samples, so a repeated load must give back the
    // same clip.
    EXPECT_EQ(AudioClip::Load("MusicSteelConvoy"), fetched);
    EXPECT_FALSE(AudioClip::Load("NoSuchMusic"));
    EXPECT_FALSE(AudioClip::Load("NoSuchMusic"));
    // One prefetch and two loads of the missing name must add up to a single log line. Counting by
    // name leaves unrelated messages out.
    int lines = 0;
    for (const auto& e : Debug::captured())
        lines += e.text.find("NoSuchMusic") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(ShippedRecipes, MusicTracksAreWholeBarsWithAnAuthorAndATitle) {
    for (const char* name : {"MusicIronRoad", "MusicDustRunner", "MusicSteelConvoy"}) {
        auto doc = AssetDatabase::ReadJson(std::string("assets/audio/") + name + ".json", nullptr);
        ASSERT_TRUE(doc) << name;
        EXPECT_FALSE(doc->value("author", "").empty()) << name;
        EXPECT_FALSE(doc->value("title", "").empty()) << name;
        const json& seq = (*doc)["sequence"];
        double beats = seq["beats"].get<double>();
        // Bars are four beats long: 64 beats leave 0, while 66 would leave 2 and fail.
        EXPECT_EQ(std::fmod(beats, 4.0), 0) << name << " ends mid-bar";
        // 128 beats at 96 bpm must last 80 s, for example. Notes still ringing at the end may not
        // lengthen the clip, or the loop would drift off the beat.
        EXPECT_NEAR(AudioClip::Load(name)->length(), beats * 60 / seq["bpm"].get<double>(), 1e-3) << name;
    }
}

} // namespace
} // namespace ih::test
