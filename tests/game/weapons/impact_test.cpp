// What hits look like: the white flash of a struck enemy, the smoke of a badly damaged vehicle,
// the player's jolt, and sparks where bullets land, all made up front and reused.
#include "WeaponWorld.h"

#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "game/pools/PoolQueue.h"
#include "game/weapons/ConditionEffects.h"
#include "game/weapons/ImpactPulse.h"

namespace ih::test {
namespace {

class ImpactTest : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        ImpactPulse::Reset();
    }
    /// A vehicle-like object: condition, a painted part, a smoke child, then the effects.
    ConditionEffects* MakeVehicle(float condition = 3000.f, bool player = false) {
        GameObject* go = GameObject::Create("Vehicle");
        GameObject* smoke = GameObject::Create("DamageSmoke");
        smoke->transform()->SetParent(go->transform(), false);
        auto* ps = smoke->AddComponent<ParticleSystem>();
        ps->settings.playOnAwake = false;
        ps->settings.looping = true;
        ps->settings.rateOverTime = 10;
        GameObject* part = GameObject::Create("Cab");
        part->transform()->SetParent(go->transform(), false);
        paint = part->AddComponent<MeshRenderer>();
        paint->color = kPaint;
        go->AddComponent<EntityCondition>()->ResetCondition(condition);
        auto* fx = go->AddComponent<ConditionEffects>();
        fx->flashOnHit = !player;
        fx->playerFeedback = player;
        Frames(1); // past the switch-on invincibility
        return fx;
    }
    static EntityCondition* Condition(ConditionEffects* fx) { return fx->GetComponent<EntityCondition>(); }

    static constexpr Color kPaint{0.2f, 0.4f, 0.3f, 1};
    MeshRenderer* paint = nullptr;
};

TEST_F(ImpactTest, AStruckEnemyFlashesWhiteForItsFramesThenWearsItsPaintAgain) {
    ConditionEffects* fx = MakeVehicle();
    Condition(fx)->AddDamage(50);
    EXPECT_EQ(paint->color, Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(paint->emission, 1.f);
    Frames(fx->flashFrames);
    EXPECT_EQ(paint->color, kPaint);
    EXPECT_FLOAT_EQ(paint->emission, 0.f);
    // Healing is no hit, and the player's own truck never flashes but jolts instead.
    Condition(fx)->AddHealth(10);
    EXPECT_EQ(paint->color, kPaint);
    EXPECT_EQ(ImpactPulse::Strength(Time::time()), 0.f);
}

TEST_F(ImpactTest, HitsAndRamsJoltThePlayerOnly) {
    ConditionEffects* player = MakeVehicle(3000.f, true);
    Condition(player)->AddDamage(300); // over the full-jolt share of the maximum
    EXPECT_EQ(paint->color, kPaint);
    EXPECT_FLOAT_EQ(ImpactPulse::Strength(Time::time()), 1.f);
    // The jolt fades out within its time.
    Frames(int(ImpactPulse::kFadeSeconds * 30) + 2);
    EXPECT_EQ(ImpactPulse::Strength(Time::time()), 0.f);

    ConditionEffects* enemy = MakeVehicle();
    Condition(enemy)->AddDamage(300);
    EXPECT_EQ(ImpactPulse::Strength(Time::time()), 0.f);
}

TEST(ImpactPulseTest, AWeakJoltDoesNotCutAStrongOneShort) {
    ImpactPulse::Reset();
    ImpactPulse::Kick(1.f, 10.f);
    ImpactPulse::Kick(0.2f, 10.1f);
    EXPECT_NEAR(ImpactPulse::Strength(10.1f), 1.f - 0.1f / ImpactPulse::kFadeSeconds, 1e-5f);
    ImpactPulse::Kick(5.f, 20.f); // clamped to a full jolt
    EXPECT_FLOAT_EQ(ImpactPulse::Strength(20.f), 1.f);
    EXPECT_EQ(ImpactPulse::Strength(19.f), 0.f); // nothing before the kick
    ImpactPulse::Reset();
}

struct SmokeCase {
    float share;  // of the maximum condition left
    bool burning; // the smoke trail is on
};

class SmokeTrailTest : public ImpactTest, public ::testing::WithParamInterface<SmokeCase> {};

TEST_P(SmokeTrailTest, BurnsOnlyBelowAThirdOfTheMaximum) {
    ConditionEffects* fx = MakeVehicle(3000.f);
    ASSERT_NE(fx->smoke(), nullptr);
    Condition(fx)->AddDamage(3000.f * (1.f - GetParam().share));
    EXPECT_EQ(fx->smoke()->isEmitting(), GetParam().burning);
}

INSTANTIATE_TEST_SUITE_P(Shares, SmokeTrailTest,
                         ::testing::Values(SmokeCase{1.f, false}, SmokeCase{0.5f, false},
                                           SmokeCase{0.34f, false}, SmokeCase{0.33f, true},
                                           SmokeCase{0.05f, true}));

TEST_F(ImpactTest, SmokeStopsWhenHealedAboveAThirdAndWhenTheVehicleComesBack) {
    ConditionEffects* fx = MakeVehicle(3000.f);
    Condition(fx)->AddDamage(2500);
    ASSERT_TRUE(fx->smoke()->isEmitting());
    Condition(fx)->AddHealth(1500);
    EXPECT_FALSE(fx->smoke()->isEmitting());
    Condition(fx)->AddDamage(1500);
    ASSERT_TRUE(fx->smoke()->isEmitting());
    // A pooled vehicle switched off and on again starts clean.
    fx->gameObject()->SetActive(false);
    fx->gameObject()->SetActive(true);
    EXPECT_FALSE(fx->smoke()->isEmitting());
    EXPECT_EQ(fx->smoke()->particleCount(), 0);
}

TEST_F(ImpactTest, EveryDestructibleTemplateCarriesItsEffects) {
    for (const char* name : {"TruckBase", "Helicopter"}) {
        const Template* t = AssetDatabase::FindTemplate(name);
        ASSERT_TRUE(t) << name;
        GameObject* go = Instantiate(t);
        ASSERT_TRUE(go) << name;
        auto* fx = go->GetComponent<ConditionEffects>();
        ASSERT_TRUE(fx) << name;
        EXPECT_TRUE(fx->smoke()) << name;
        EXPECT_TRUE(fx->flashOnHit) << name;
        EXPECT_FALSE(fx->smoke()->settings.playOnAwake) << name;
    }
    GameObject* player = Instantiate(AssetDatabase::FindTemplate("PlayerTruck"));
    ASSERT_TRUE(player);
    auto* fx = player->GetComponent<ConditionEffects>();
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->flashOnHit);
    EXPECT_TRUE(fx->playerFeedback);
}

TEST_F(ImpactTest, BulletsThrowSparksFromTheEffectPoolAndTheSparksAreReused) {
    ObjectPoolersHolder* holder = WakePools();
    const PoolQueue* sparks = holder->EffectPooler->FindQueue("HitSpark");
    ASSERT_NE(sparks, nullptr);
    const size_t pooled = sparks->size();
    ASSERT_GT(pooled, 0u);
    EntityCondition* target = MakeTarget(Vec3(0, 1, 16), 1e9f, Vec3(4, 4, 12)); // deep: no bullet skips it
    for (int shot = 0; shot < int(pooled) + 8; ++shot) {
        GameObject* b = holder->BattleUnitPooler->Spawn("BulletHighDamage", Vec3(0, 1, 0), Quat(1, 0, 0, 0));
        ASSERT_TRUE(b);
        Frames(15);
        ASSERT_FALSE(b->activeSelf()) << "shot " << shot << " never landed";
    }
    EXPECT_LT(target->currentCondition(), 1e9f);
    // No spark was made in play: the pool's own objects took turns.
    EXPECT_EQ(sparks->size(), pooled);
    int playing = 0;
    for (size_t i = 0; i < sparks->size(); ++i) {
        auto* cp = sparks->At(i)->GetComponent<CachedParticles>();
        ASSERT_TRUE(cp);
        for (ParticleSystem* p : cp->particles) playing += p->isPlaying() ? 1 : 0;
    }
    EXPECT_GT(playing, 0);
    // A spark is over in well under a second, free for the next hit.
    Frames(40);
    for (size_t i = 0; i < sparks->size(); ++i)
        for (ParticleSystem* p : sparks->At(i)->GetComponent<CachedParticles>()->particles)
            EXPECT_FALSE(p->isPlaying());
}

} // namespace
} // namespace ih::test
