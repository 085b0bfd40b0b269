#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace ih {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::CreateEmptyScene("test"); }
    void TearDown() override { EngineLoop::Shutdown(); }
    // An inactive object, so that settings are in place before it wakes.
    ParticleSystem* Make(const ParticleSettings& s) {
        GameObject* go = GameObject::Create("fx");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->settings = s;
        return ps;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
};

TEST_F(ParticleTest, ALoopingBurstFiresOncePerCycle) {
    ParticleSettings s;
    s.looping = true;
    s.duration = 1;
    s.bursts = {{0, 20}};
    s.startLifetime = {0.5f, 0.5f};
    s.seed = 3;
    ParticleSystem* ps = Make(s);
    ps->gameObject()->SetActive(true); // plays on awake
    std::vector<int> counts;
    for (int f = 0; f < 95; ++f) {
        Frames(1);
        counts.push_back(ps->particleCount());
    }
    // Frame ticks: the burst lands in the first frame, the particles die half a second later,
    // and the next burst comes one second after the first.
    EXPECT_EQ(counts[0], 20);
    EXPECT_EQ(counts[13], 20);
    EXPECT_EQ(counts[16], 0);
    EXPECT_EQ(counts[29], 0);
    EXPECT_EQ(counts[30], 20);
    EXPECT_EQ(counts[60], 20);
    EXPECT_EQ(counts[90], 20);
    int bursts = 0;
    for (size_t i = 1; i < counts.size(); ++i)
        bursts += counts[i] > counts[i - 1];
    EXPECT_EQ(bursts, 3); // frames 30, 60, 90 (frame 0 is the first)
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, AOneShotEffectPlaysUntilItsLastParticleDies) {
    ParticleSettings s;
    s.playOnAwake = false;
    s.duration = 0.2f;
    s.bursts = {{0, 10}, {0.1f, 5}};
    s.startLifetime = {0.5f, 0.5f};
    ParticleSystem* ps = Make(s);
    ps->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.05f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Simulate(0.1f); // passes 0.1: the second burst
    EXPECT_EQ(ps->particleCount(), 15);
    ps->Simulate(0.1f); // the cycle ends; emission stops, particles live on
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.3f); // the first ten die (age 0.55)
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, PlayingAgainRestartsTheCycle) {
    // A fast gun: each shot's flash must show even if the last one is still fading.
    ParticleSettings s;
    s.playOnAwake = false;
    s.duration = 0.5f;
    s.bursts = {{0, 4}};
    s.startLifetime = {1, 1};
    ParticleSystem* ps = Make(s);
    ps->gameObject()->SetActive(true);
    ps->Play();
    ps->Simulate(0.1f);
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Stop();
    ps->Play();
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, ParticlesMoveFadeAndShrinkAsAuthored) {
    ParticleSettings s;
    s.playOnAwake = false;
    s.shape = ParticleShape::Cone;
    s.angle = 0;
    s.startSpeed = {10, 10};
    s.startSize = {2, 2};
    s.startLifetime = {1, 1};
    s.startColor = Color(1, 0.5f, 0, 1);
    s.colorOverLifetime = {{0, Color(1)}, {1, Color(1, 1, 1, 0)}};
    s.sizeOverLifetime = {{0, 1}, {1, 0.5f}};
    ParticleSystem* ps = Make(s);
    ps->gameObject()->SetActive(true);
    ps->transform()->SetPosition(Vec3(1, 2, 3));
    ps->transform()->SetEulerAngles(Vec3(-90, 0, 0)); // forward turned to +y
    ps->Emit(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    Vec3 w = ps->WorldPosition(p);
    EXPECT_NEAR(w.x, 1, 1e-4f);
    EXPECT_NEAR(w.y, 7, 1e-4f);
    EXPECT_NEAR(w.z, 3, 1e-4f);
    Color c = ps->CurrentColor(p);
    EXPECT_NEAR(c.x, 1, 1e-5f);
    EXPECT_NEAR(c.y, 0.5f, 1e-5f);
    EXPECT_NEAR(c.w, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->CurrentSize(p), 1.5f, 1e-5f);
}

TEST_F(ParticleTest, GravityDragAndTheParticleCap) {
    ParticleSettings s;
    s.playOnAwake = false;
    s.startSpeed = {0, 0};
    s.gravityModifier = 1;
    s.maxParticles = 5;
    s.startLifetime = {10, 10};
    ParticleSystem* ps = Make(s);
    ps->gameObject()->SetActive(true);
    ps->Emit(8);
    EXPECT_EQ(ps->particleCount(), 5);
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.1f);
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 1e-3f);
    ps->settings.drag = 20; // capped at 20/s: one 0.1 s step stops it
    ps->Simulate(0.1f);
    EXPECT_NEAR(glm::length(ps->particles()[0].velocity), 0, 1e-5f);
}

TEST_F(ParticleTest, TrailsEmitAlongTheDistanceMoved) {
    ParticleSettings s;
    s.rateOverDistance = 2; // two per metre
    s.startLifetime = {5, 5};
    s.startSpeed = {0, 0};
    ParticleSystem* ps = Make(s);
    ps->gameObject()->SetActive(true);
    for (int i = 1; i <= 10; ++i) {
        ps->transform()->SetPosition(Vec3(0, 0, float(i)));
        ps->Simulate(0.1f);
    }
    EXPECT_EQ(ps->particleCount(), 20);
    float minZ = 1e9f, maxZ = -1e9f;
    for (const Particle& p : ps->particles()) {
        minZ = std::min(minZ, p.position.z);
        maxZ = std::max(maxZ, p.position.z);
    }
    EXPECT_NEAR(minZ, 0.5f, 1e-4f);
    EXPECT_NEAR(maxZ, 10, 1e-4f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameEffect) {
    ParticleSettings s;
    s.playOnAwake = false;
    s.startSpeed = {1, 9};
    s.seed = 42;
    ParticleSystem* a = Make(s);
    ParticleSystem* b = Make(s);
    a->gameObject()->SetActive(true);
    b->gameObject()->SetActive(true);
    a->Emit(10);
    b->Emit(10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

// Idle systems skip their frame step; what an idle system is given must still live and die, and
// the time and distance it stood idle must not show once it plays again.
TEST_F(ParticleTest, AnIdleSystemAgesWhatItIsGivenAndPlaysAgainFromTheStart) {
    ParticleSettings s;
    s.playOnAwake = false;
    s.duration = 0.5f;
    s.bursts = {{0, 4}};
    s.rateOverTime = 45; // one and a half a frame
    s.rateOverDistance = 1;
    s.startLifetime = {0.2f, 0.2f};
    s.startSpeed = {0, 0};
    ParticleSystem* ps = Make(s);
    ps->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Emit(3); // while stopped
    Frames(3);   // 0.1 s
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_NEAR(ps->particles()[0].age, 0.1f, 1e-5f);
    Frames(4); // past their 0.2 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    for (int i = 1; i <= 10; ++i) { // moved and idle for a third of a second
        ps->transform()->SetPosition(Vec3(0, 0, float(i)));
        Frames(1);
    }
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Frames(1);
    // The burst and one frame of rate; nothing for the distance or the time spent idle.
    EXPECT_EQ(ps->particleCount(), 4 + 1);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, DeactivatingClearsAndReactivatingReplays) {
    ParticleSettings s;
    s.looping = true;
    s.bursts = {{0, 6}};
    ParticleSystem* ps = Make(s);
    ps->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 6);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ParticleSystem::enabledSystems().empty());
    ps->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 6);
}

} // namespace
} // namespace ih
