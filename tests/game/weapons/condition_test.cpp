/*
 * The tests drive an EntityCondition through damage, healing, collisions and direct death calls,
 * then read back its value, its events and whether its object is still switched on. A death runs
 * the zero listeners first and switches the object off afterwards, so a test that kills the same
 * entity twice through ZeroConditionInvoke switches it on again in between. The last two tests
 * follow a death into the effect pool and check how CachedParticles gathers the systems it plays.
 * Time moves only through Frames, at 30 frames a second.
 */
#include "WeaponWorld.h"

#include "engine/core/Random.h"
#include "engine/physics/Collision.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace ih::test {
namespace {

class ConditionTest : public WeaponWorld {
protected:
    // The frame has to pass before the entity is handed out, because damage in the frame of
    // switching on would be ignored and each test that starts with AddDamage would see no change.
    EntityCondition* Entity(float condition = 100.f) {
        GameObject* go = GameObject::Create("Entity");
        auto* c = go->AddComponent<EntityCondition>();
        c->ResetCondition(condition);
        Frames(1); // past the switch-on invincibility
        return c;
    }
    /// Records the events of a condition in order: "change <value>" and "zero".
    void Watch(EntityCondition* c, std::vector<std::string>& log) {
        // Values are logged as whole hundredths so that they compare exactly as text: 9.99 becomes
        // "change 999". The log is captured by reference and must outlive the last event of the
        // condition.
        c->OnCurrentConditionChanged.Add([c, &log] {
            log.push_back("change " + std::to_string(std::lround(c->currentCondition() * 100)));
        });
        c->OnZeroCondition.Add(
            [c, &log] { log.push_back(c->gameObject()->activeSelf() ? "zero" : "zero after death"); });
    }
};

// The first listener removes the second and third and adds a fourth, yet the firing under way
// still calls 1, 2, 3. The changes show in the next firing, which gives 1, 4. That firing adds one
// more fourth listener, and this one again has to wait.
TEST_F(ConditionTest, ZeroFiringCallsTheListenersSubscribedWhenItBegan) {
    EntityCondition* c = Entity(50);
    std::vector<int> calls;
    uint64_t second = 0, third = 0;
    // The ids are captured by reference because they are assigned only after this listener has
    // been subscribed.
    c->OnZeroCondition.Add([&] {
        calls.push_back(1);
        c->OnZeroCondition.Remove(second);
        c->OnZeroCondition.Remove(third);
        c->OnZeroCondition.Add([&] { calls.push_back(4); });
    });
    second = c->OnZeroCondition.Add([&] { calls.push_back(2); });
    third = c->OnZeroCondition.Add([&] { calls.push_back(3); });

    c->ZeroConditionInvoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    calls.clear();
    c->gameObject()->SetActive(true);
    c->ZeroConditionInvoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 4}));
}

TEST_F(ConditionTest, DeathStartsBelowTenAndTenIsAlive) {
    struct Case {
        float damage;
        std::vector<std::string> events;
        bool alive;
    };
    // From 19.99, a damage of 10 leaves 9.99 and kills, while 9.99 leaves 10.00 and does not. The
    // change event comes before the zero event.
    for (const Case& k : {Case{10.f, {"change 999", "zero"}, false}, Case{9.99f, {"change 1000"}, true}}) {
        EntityCondition* c = Entity(19.99f);
        std::vector<std::string> log;
        Watch(c, log);
        c->AddDamage(k.damage);
        EXPECT_EQ(log, k.events) << k.damage;
        EXPECT_EQ(c->gameObject()->activeSelf(), k.alive) << k.damage;
    }
}

TEST_F(ConditionTest, InvincibleIgnoresDamageButNotHealing) {
    EntityCondition* c = Entity(100);
    // Taking 50 off first leaves room below the maximum, so the later healing of 20 shows in full
    // as 70 and is not clamped.
    c->AddDamage(50);
    std::vector<std::string> log;
    Watch(c, log);
    c->invincible = true;
    c->AddDamage(30);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(c->currentCondition(), 50);
    c->AddHealth(20);
    EXPECT_EQ(log, (std::vector<std::string>{"change 7000"}));
    EXPECT_FLOAT_EQ(c->currentCondition(), 70);
}

// Listeners see the raw sum, 100 + 25 = 125, before the value drops back to the maximum of 100.
// The clamping sends no second change event, so a listener that needs the final value can't take
// it from the event.
TEST_F(ConditionTest, OverhealIsSeenByTheChangeEventThenClamped) {
    EntityCondition* c = Entity(100);
    std::vector<std::string> log;
    Watch(c, log);
    c->AddHealth(25);
    EXPECT_EQ(log, (std::vector<std::string>{"change 12500"}));
    EXPECT_FLOAT_EQ(c->currentCondition(), 100);
    EXPECT_FLOAT_EQ(c->maxCondition(), 100);
}

// The first hit leaves 5 and the second 4. Both are below ten and both fire the zero event,
// although the object is already off by then. Listeners must therefore cope with more than one
// call per death.
TEST_F(ConditionTest, SecondDamageBelowTenRunsTheDeathAgain) {
    EntityCondition* c = Entity(100);
    int zeros = 0;
    c->OnZeroCondition.Add([&] { zeros++; });
    c->AddDamage(95);
    c->AddDamage(1); // a second collider in the same blast
    EXPECT_EQ(zeros, 2);
    EXPECT_FALSE(c->gameObject()->activeSelf());
}

TEST_F(ConditionTest, SwitchOnInvincibilityLastsItsRealSeconds) {
    GameObject* go = GameObject::Create("Entity");
    // The object is off while the component is added, so the invincible time and the condition are
    // in place before the switch-on that starts the countdown.
    go->SetActive(false);
    auto* c = go->AddComponent<EntityCondition>();
    c->onEnableInvincibleTime = 2;
    c->ResetCondition(100);
    Time::SetTimeScale(0.25f); // game time does not matter
    go->SetActive(true);
    EXPECT_TRUE(c->invincible);
    Frames(57); // 1.9 s of real time
    c->AddDamage(10);
    EXPECT_FLOAT_EQ(c->currentCondition(), 100);
    // This brings the total to 63 frames, or 2.1 s of real time. At a time scale of 0.25 only
    // about 0.53 s of game time have passed, so a countdown in game time would still be running
    // here.
    Frames(6);
    EXPECT_FALSE(c->invincible);
    c->AddDamage(10);
    EXPECT_FLOAT_EQ(c->currentCondition(), 90);

    c->onEnableInvincibleTime = 0;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(c->invincible); // until the next frame
    Frames(1);
    EXPECT_FALSE(c->invincible);
}

// In these cases s is the squared relative speed. Scenery hit at speed 3 costs 6 x 9 = 54, a heavy
// body arriving at speed 5 costs 75, and a light one at speed 6 heals 36 / 3 = 12. The two heavy
// cases have the same relative speed and differ only in which side is moving.
TEST_F(ConditionTest, CollisionRule) {
    struct Case {
        const char* what;
        const char* layer;
        bool hasBody;
        float otherMass;
        Vec3 otherVelocity;
        Vec3 ownVelocity;
        float expected; // condition after the contact, from 500
    };
    const Case cases[] = {
        {"the road bed never counts", "Ground", false, 0, Vec3(0), Vec3(0, -9, 0), 500},
        {"nor the terrain beside it", "Terrain", false, 0, Vec3(0), Vec3(0, -9, 0), 500},
        {"static scenery: 6 x s", "Obstacle", false, 0, Vec3(0), Vec3(0, 0, 3), 500 - 6 * 9},
        {"struck by a faster heavy body: 75 damage", "Obstacle", true, 40000, Vec3(0, 0, 5), Vec3(0), 425},
        {"driving into a heavy body at rest: 25 healing", "Obstacle", true, 40000, Vec3(0), Vec3(0, 0, 5), 525},
        {"light body: s / 3 healing", "Obstacle", true, 30000, Vec3(0, 0, 6), Vec3(0), 512},
    };
    for (const Case& k : cases) {
        EntityCondition* c = Entity(1000);
        // Starting at 500 of 1000 leaves room both ways, so the healing cases are not cut off by
        // the maximum.
        c->AddDamage(500);
        GameObject* other = GameObject::Create("Other");
        other->SetLayer(Layer(k.layer));
        auto* collider = other->AddComponent<BoxCollider>();
        Rigidbody* body = nullptr;
        if (k.hasBody) {
            body = other->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetMass(k.otherMass);
            body->SetVelocity(k.otherVelocity);
        }
        Collision hit;
        hit.collider = collider;
        hit.rigidbody = body;
        hit.gameObject = other;
        // The relative velocity is the other side's minus the entity's own. It is the only way the
        // entity's own velocity gets into the contact, so swapping the operands would change who
        // counts as the moving side.
        hit.relativeVelocity = k.otherVelocity - k.ownVelocity;
        c->OnCollisionEnter(hit);
        EXPECT_NEAR(c->currentCondition(), k.expected, 1e-3f) << k.what;
    }
}

TEST_F(ConditionTest, DeathExplosionsComeFromTheEffectPoolAroundTheEntity) {
    ObjectPoolersHolder* holder = WakePools();
    EntityCondition* c = Entity(100);
    c->transform()->SetPosition(Vec3(10, 20, 30));
    c->explosionCount = 1;
    c->ZeroConditionInvoke();
    EXPECT_EQ(c->randomExplosionPosition, Vec3(0, -1, 0));
    const PoolQueue* booms = holder->EffectPooler->FindQueue("BigExplosion");
    // The object spawned last sits at the back of its queue, which is how the test finds the
    // explosion.
    GameObject* last = booms->At(booms->size() - 1);
    EXPECT_TRUE(last->activeSelf());
    EXPECT_EQ(last->transform()->position(), Vec3(10, 19, 30));
    EXPECT_TRUE(last->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(c->gameObject()->activeSelf());

    // Five explosions: x and z in {-1, 0}, y in -5 .. 1; over many deaths every value turns up.
    c->explosionCount = 5;
    std::set<int> xs, ys, zs;
    // A fixed seed makes the 200 deaths draw the same offsets on each run, so the exact sets below
    // can't fail by chance.
    Random::InitState(3);
    for (int death = 0; death < 200; ++death) {
        // Each death switches the entity off, so it is switched on again before the next one.
        c->gameObject()->SetActive(true);
        c->ZeroConditionInvoke();
        xs.insert(int(c->randomExplosionPosition.x));
        ys.insert(int(c->randomExplosionPosition.y));
        zs.insert(int(c->randomExplosionPosition.z));
    }
    EXPECT_EQ(xs, (std::set<int>{-1, 0}));
    EXPECT_EQ(ys, (std::set<int>{-5, -4, -3, -2, -1, 0, 1}));
    EXPECT_EQ(zs, (std::set<int>{-1, 0}));
}

TEST_F(ConditionTest, CachedParticlesPlayOwnThenChildSystems) {
    GameObject* fx = GameObject::Create("Effect");
    // The effect stays off until its children exist, so the particle list is checked after the
    // whole hierarchy has been built.
    fx->SetActive(false);
    auto* own = fx->AddComponent<ParticleSystem>();
    // With play-on-awake off here and on the children, a playing system at the end can only come
    // from PlayParticles.
    own->settings.playOnAwake = false;
    std::vector<ParticleSystem*> kids;
    for (const char* name : {"A", "Plain", "B"}) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(fx->transform());
        // This child has no particle system and must leave no gap or null entry in the list.
        if (std::string(name) == "Plain") continue;
        kids.push_back(child->AddComponent<ParticleSystem>());
        kids.back()->settings.playOnAwake = false;
    }
    auto* cached = fx->AddComponent<CachedParticles>();
    fx->SetActive(true);
    EXPECT_EQ(cached->particles, (std::vector<ParticleSystem*>{own, kids[0], kids[1]}));
    cached->PlayParticles();
    for (ParticleSystem* p : cached->particles)
        EXPECT_TRUE(p->isPlaying());
}

} // namespace
} // namespace ih::test
