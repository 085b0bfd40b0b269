// What reaches the speakers: group volumes, sounds at a point and the effects limiter, seen
// through a backend that records every hand-over.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace ih::test {
namespace {

// Remembers the last parameters of every voice it was asked to play.
class RecordingBackend final : public AudioBackend {
public:
    std::map<int, VoiceParams>* voices;
    explicit RecordingBackend(std::map<int, VoiceParams>* v) : voices(v) {}
    const char* name() const override { return "recording"; }
    uint32_t CreateBuffer(const AudioClip&) override { return ++m_next; }
    void DestroyBuffer(uint32_t) override {}
    int Play(uint32_t, const VoiceParams& p) override {
        int id = m_nextVoice++;
        (*voices)[id] = p;
        return id;
    }
    void Update(int voice, const VoiceParams& p) override { (*voices)[voice] = p; }
    void Stop(int voice) override { voices->erase(voice); }
    void SetListener(const Vec3&, const Quat&, float) override {}

private:
    uint32_t m_next = 0;
    int m_nextVoice = 0;
};

class AudioMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::SetRoot("assets");
        AudioClip::ClearCache();
        SceneManager::CreateEmptyScene("audio-mix");
        Debug::SetEchoToStderr(false);
        AudioSystem::Get().SetBackend(std::make_unique<RecordingBackend>(&voices));
        AudioSystem::Get().SetGroupVolume(AudioGroup::Music, 1);
        AudioSystem::Get().SetGroupVolume(AudioGroup::Effects, 1);
        ears = GameObject::Create("Ears");
        ears->AddComponent<AudioListener>();
    }
    void TearDown() override {
        AudioSystem::Get().SetGroupVolume(AudioGroup::Music, 1);
        AudioSystem::Get().SetGroupVolume(AudioGroup::Effects, 1);
        EngineLoop::Shutdown();
        AudioSystem::Get().UseNullBackend();
        Debug::SetEchoToStderr(true);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
    static std::shared_ptr<AudioClip> Tone(double seconds, float level = 0.5f) {
        std::vector<float> s(size_t(seconds * 8000));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = level * float(std::sin(double(i) * 0.3));
        return AudioClip::FromFloats("tone", 8000, 1, s);
    }
    AudioSource* Speaker(const char* group, float volume) {
        auto* s = GameObject::Create(group)->AddComponent<AudioSource>();
        s->group = group;
        s->volume = volume;
        return s;
    }
    std::map<int, VoiceParams> voices;
    GameObject* ears = nullptr;
};

TEST_F(AudioMixTest, GroupVolumesReachTheBackend) {
    AudioSource* music = Speaker("music", 0.8f);
    AudioSource* effect = Speaker("effects", 0.5f);
    music->SetClip(Tone(5));
    effect->SetClip(Tone(5));
    music->Play();
    effect->Play();
    ASSERT_EQ(voices.size(), 2u);
    AudioSystem& a = AudioSystem::Get();
    struct Case {
        float music, effects;    // set
        float wantMusic, wantFx; // group volume read back
    } cases[] = {{0.5f, 1, 0.5f, 1}, {0.25f, 0.4f, 0.25f, 0.4f}, {2, -1, 1, 0}, {NAN, 0.75f, 0, 0.75f}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        a.SetGroupVolume(AudioGroup::Music, c.music);
        a.SetGroupVolume(AudioGroup::Effects, c.effects);
        EXPECT_FLOAT_EQ(a.groupVolume(AudioGroup::Music), c.wantMusic);
        Frames(1);
        EXPECT_NEAR(voices[0].gain, 0.8f * c.wantMusic, 1e-5) << "music at " << c.music;
        EXPECT_NEAR(voices[1].gain, 0.5f * c.wantFx, 1e-5) << "effects at " << c.effects;
    }
    // By name, as the settings screen will call it; a new voice starts at the group's volume.
    EXPECT_TRUE(a.SetGroupVolume("music", 0.6f));
    EXPECT_FALSE(a.SetGroupVolume("voice", 0.1f));
    music->Play();
    EXPECT_NEAR(voices.rbegin()->second.gain, 0.8f * 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(a.groupVolume(AudioGroup::Effects), 0);
}

TEST_F(AudioMixTest, ASoundAtAPointPlaysItsLengthWhereItWasPut) {
    ears->transform()->SetPosition(Vec3(0, 0, 0));
    auto clip = Tone(0.5);
    ASSERT_TRUE(AudioSystem::Get().PlayAt(clip, Vec3(3, 0, 4), 0.7f, 2, 50));
    ASSERT_EQ(voices.size(), 1u);
    const VoiceParams& p = voices.begin()->second;
    EXPECT_TRUE(p.spatial);
    EXPECT_EQ(p.position, Vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(p.gain, 0.7f);
    EXPECT_FLOAT_EQ(p.minDistance, 2);
    int frames = 0;
    while (AudioSystem::Get().activeVoiceCount() > 0 && frames < 100) {
        Frames(1);
        frames++;
    }
    EXPECT_EQ(frames, 15); // 0.5 s at 30 frames a second
    EXPECT_TRUE(voices.empty());
    EXPECT_FALSE(AudioSystem::Get().PlayAt(nullptr, Vec3(0), 1, 1, 10));
}

TEST_F(AudioMixTest, AVolleyDucksTheEffectsBelowClippingAndTheyRecover) {
    auto shot = Tone(0.3, 0.9f);
    AudioSource* music = Speaker("music", 1);
    music->SetClip(Tone(30, 0.5f));
    music->Play();
    // One shot down the road is left alone.
    ASSERT_TRUE(AudioSystem::Get().PlayAt(shot, Vec3(0, 0, 20), 0.6f, 8, 150));
    Frames(1);
    EXPECT_FLOAT_EQ(AudioSystem::Get().effectsLimiterGain(), 1);
    // Twenty guns of different kinds firing in one frame around the truck would add up to many
    // times full scale.
    std::vector<std::shared_ptr<AudioClip>> guns;
    for (int i = 0; i < 20; ++i) {
        guns.push_back(Tone(0.3, 0.9f));
        ASSERT_TRUE(AudioSystem::Get().PlayAt(guns.back(), Vec3(float(i % 5) - 2, 0, float(i / 5) * 3), 0.6f, 8, 150));
    }
    Frames(1);
    std::map<int, VoiceParams> effects = voices;
    effects.erase(effects.begin()); // the music's voice came first
    float sum = 0;
    for (const auto& [id, p] : effects)
        sum += p.gain * MixLimiter::Attenuation(Math::Distance(p.position, Vec3(0)), p.minDistance, p.maxDistance) *
               shot->peak();
    // The music (full volume, peak 0.5) leaves half the headroom to the effects.
    EXPECT_LE(sum + 0.5f, MixLimiter::kHeadroom + 1e-3f);
    EXPECT_GT(sum, 0.45f) << "ducked no further than needed";
    EXPECT_LT(AudioSystem::Get().effectsLimiterGain(), 0.2f);
    EXPECT_FLOAT_EQ(voices.begin()->second.gain, 1) << "the music is not ducked";
    // Once the shots have died away the effects come back up within a second.
    Frames(40);
    EXPECT_GT(AudioSystem::Get().effectsLimiterGain(), 0.95f);
}

TEST_F(AudioMixTest, TwentyBlastsAtOnceSoundAsTheThreeThatLead) {
    auto blast = Tone(1.0, 0.9f);
    int started = 0;
    for (int i = 0; i < 20; ++i)
        started += AudioSystem::Get().PlayAt(blast, Vec3(float(i), 0, 30), 0.9f, 60, 500);
    EXPECT_EQ(started, AudioSystem::kMaxBurst);
    EXPECT_EQ(AudioSystem::Get().activeVoiceCount(), AudioSystem::kMaxBurst);
    // Another clip is not held back by them, and the same one starts again once they are under way.
    EXPECT_TRUE(AudioSystem::Get().PlayAt(Tone(0.5), Vec3(0), 1, 1, 10));
    Frames(2);
    EXPECT_TRUE(AudioSystem::Get().PlayAt(blast, Vec3(0, 0, 30), 0.9f, 60, 500));
}

} // namespace
} // namespace ih::test
