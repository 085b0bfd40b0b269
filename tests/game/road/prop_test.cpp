/*
 * Runs knockable props through their whole life in a headless physics world: standing frozen,
 * being kicked, turning passable, freezing again and being reset. Tests either call KnockDown
 * directly, passing the kicker's velocity, or let a moving body make contact, and then step frames
 * to let the timed sequence run. Mass is the running theme, since a reset adds a kilo and a knock
 * takes one away, so the order of resets, knocks and frames decides the expected number.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/road/PhysicalEnvironment.h"
#include "game/road/PhysicalEnvironmentHolder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace ih {
namespace {

class PropTest : public test::HeadlessWorld {
protected:
    // Without gravity nothing falls, so the props need no ground and velocities come only from
    // kicks and contacts.
    void SetUp() override { SetUpWorld({.projectLayers = false, .gravity = Vec3(0)}); }
    // Makes a one-unit cube with a body of the given mass. The position is set after parenting
    // because it is local to the parent, which the part and group tests rely on.
    static Rigidbody* Body(const char* name, const Vec3& at, float mass, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(Vec3(1));
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }
    // A prop is built the way a template builds it: body first, then the prop component.
    static PhysicalEnvironment* Prop(const Vec3& at, float mass, Transform* parent = nullptr) {
        return Body("prop", at, mass, parent)->gameObject()->AddComponent<PhysicalEnvironment>();
    }
    static bool Trigger(PhysicalEnvironment* p) { return p->GetComponent<Collider>()->isTrigger(); }
    static bool Frozen(PhysicalEnvironment* p) { return p->_rigidbody->isKinematic(); }
};

TEST_F(PropTest, StandsFrozenAndSolidOneKiloHeavierThanAuthored) {
    PhysicalEnvironment* prop = Prop(Vec3(0), 50);
    EXPECT_FLOAT_EQ(prop->_rigidbody->mass(), 51);
    EXPECT_TRUE(Frozen(prop));
    EXPECT_FALSE(Trigger(prop));
    EXPECT_FALSE(prop->isDefeated);
    // Resets pile up: creation already took 50 to 51, so the first reset gives 52 and the fourth
    // 55.
    for (int n = 1; n <= 4; ++n) {
        prop->ResetParameters();
        EXPECT_FLOAT_EQ(prop->_rigidbody->mass(), 50.f + float(n) + 1.f) << n << " resets";
    }
}

TEST_F(PropTest, AHeavyEnoughKickSharesItsMomentumAndTheKickerKeepsGoing) {
    PhysicalEnvironment* prop = Prop(Vec3(0), 50);
    Rigidbody* truck = Body("truck", Vec3(0, 0, -5), 2000);
    // The truck body was never set moving; the 10 comes in as an argument. Finding 10 on the truck
    // afterwards shows that KnockDown writes the given velocity back to the kicker, while the prop
    // gets 2000 * 10 / 2051, about 9.75.
    prop->KnockDown(truck, Vec3(0, 0, 10));
    EXPECT_TRUE(prop->isDefeated);
    EXPECT_FALSE(Frozen(prop));
    EXPECT_NEAR(prop->_rigidbody->velocity().z, 2000.f * 10.f / 2051.f, 1e-4);
    EXPECT_NEAR(truck->velocity().z, 10, 1e-5);

    Rigidbody* again = Body("second", Vec3(3, 0, -5), 5000);
    prop->KnockDown(again, Vec3(0, 0, 20));
    // The second kicker still has its initial zero velocity, so the call returned without the
    // write-back the first kicker got.
    EXPECT_NEAR(again->velocity().z, 0, 1e-5) << "a defeated prop ignores further kicks";
}

TEST_F(PropTest, ALighterKickerLeavesThePropStanding) {
    PhysicalEnvironment* prop = Prop(Vec3(0), 50);
    Rigidbody* cart = Body("cart", Vec3(0, 0, -5), 50.5f); // lighter than 50 + 1
    prop->KnockDown(cart, Vec3(0, 0, 10));
    EXPECT_FALSE(prop->isDefeated);
    EXPECT_TRUE(Frozen(prop));
}

// Knocked down: dynamic at once, 1 kg lighter after the frame, passable after 0.5 s of real
// time, frozen 2 s later. A reset in between does not stop that sequence.
TEST_F(PropTest, KnockedPropsTurnPassableThenFreezeEvenWhenResetMeanwhile) {
    // Both rounds share one world, so the second prop and its truck stand 10 units aside, clear of
    // the first pair.
    for (bool resetMeanwhile : {false, true}) {
        PhysicalEnvironment* prop = Prop(Vec3(10.f * resetMeanwhile, 0, 0), 50);
        prop->KnockDown(Body("truck", Vec3(10.f * resetMeanwhile, 0, -5), 2000), Vec3(0, 0, 10));
        // One frame is enough for the knock to take its kilo off, 51 to 50. The reset further down
        // then brings it back to 51.
        Frames(1);
        EXPECT_FLOAT_EQ(prop->_rigidbody->mass(), 50);
        Frames(5);
        if (resetMeanwhile) {
            prop->ResetParameters();
            EXPECT_FLOAT_EQ(prop->_rigidbody->mass(), 51);
            EXPECT_FALSE(prop->isDefeated);
        }
        // Frames are a thirtieth of a second: 1 + 5 + 7 = 13 frames give 0.43 s, just short of the
        // 0.5 s limit, and three more pass it.
        Frames(7); // 0.43 s
        EXPECT_FALSE(Trigger(prop));
        Frames(3); // 0.53 s
        EXPECT_TRUE(Trigger(prop));
        EXPECT_EQ(Frozen(prop), resetMeanwhile) << "the reset froze it; the sequence does not unfreeze";
        Frames(57); // 1.9 s after becoming passable
        // Only the prop that was not reset can be checked for motion here, because the reset has
        // already frozen the other one.
        if (!resetMeanwhile) {
            EXPECT_FALSE(Frozen(prop)) << "still flying";
        }
        Frames(4); // 2.03 s
        EXPECT_TRUE(Frozen(prop));
        EXPECT_TRUE(Trigger(prop)) << "it lies where it fell and lets everything through";
    }
}

TEST_F(PropTest, AKnockDownAndAResetLeaveTheMassAsItWas) {
    PhysicalEnvironment* prop = Prop(Vec3(0), 50);
    prop->KnockDown(Body("truck", Vec3(0, 0, -5), 2000), Vec3(0, 0, 10));
    // The kilo has to come off before the reset adds one: 51 to 50 to 51. Resetting straight after
    // the kick would read 52.
    Frames(2);
    prop->ResetParameters();
    EXPECT_FLOAT_EQ(prop->_rigidbody->mass(), 51);
}

// Contacts from the simulation: a heavy body driving into the prop knocks it over; a light one
// or a slow touch does not.
TEST_F(PropTest, ContactsKnockThePropOverOnlyWhenHeavyAndFastEnough) {
    // Each failing case breaks one condition only: 20 kg is below the prop's 51, and 0.8 is below
    // the speed that counts as a hit.
    struct Case {
        float mass, speed;
        bool knocked;
    } cases[] = {{2000, 10, true}, {20, 10, false}, {2000, 0.8f, false}};
    float x = 0;
    for (auto& c : cases) {
        PhysicalEnvironment* prop = Prop(Vec3(x, 0, 0), 50);
        // Unit cubes with centres 1.2 apart leave a gap of 0.2. Even the slow mover closes it in
        // 0.25 s, within the 12 frames (0.4 s), so its case does test a contact.
        Rigidbody* mover = Body("mover", Vec3(x, 0, -1.2f), c.mass);
        mover->SetVelocity(Vec3(0, 0, c.speed));
        Frames(12);
        EXPECT_EQ(prop->isDefeated, c.knocked) << c.mass << " kg at " << c.speed << " m/s";
        x += 10;
    }
}

TEST_F(PropTest, PartsFollowThePropUnlessTheListIsAuthoredEmpty) {
    PhysicalEnvironment* prop = Prop(Vec3(0), 50);
    Rigidbody* part = Body("part", Vec3(0, 2, 0), 5, prop->transform());
    prop->Awake(); // the part joined after creation; look again as a template build would
    EXPECT_TRUE(prop->hasConnections);
    prop->TriggerControl(true);
    prop->FreezeControl(false);
    EXPECT_TRUE(part->GetComponent<Collider>()->isTrigger());
    EXPECT_FALSE(part->isKinematic());

    // Built inactive, as a template is, so that the authored fields are in before it wakes.
    GameObject* lone = GameObject::Create("lone");
    lone->SetActive(false);
    lone->AddComponent<BoxCollider>();
    lone->AddComponent<Rigidbody>();
    Rigidbody* lonePart = Body("lonePart", Vec3(0, 2, 0), 5, lone->transform());
    auto* p = lone->AddComponent<PhysicalEnvironment>();
    // An empty array is not the same as a field left out: left out, as for the prop above, the
    // parts are looked up among the children; empty, the list stays empty.
    nlohmann::json fields = {{"connectedBodies", nlohmann::json::array()}};
    FieldVisitor reader(FieldVisitor::Mode::Read, &fields, nullptr, "test");
    p->VisitFields(reader);
    lone->SetActive(true);
    EXPECT_FALSE(p->hasConnections);
    p->FreezeControl(true);
    EXPECT_FALSE(lonePart->isKinematic()) << "an authored empty list leaves the parts alone";
}

TEST_F(PropTest, AGroupPutsItselfAndItsPropsBackStanding) {
    GameObject* group = GameObject::Create("group");
    group->transform()->SetLocalPosition(Vec3(1, 0, 2));
    PhysicalEnvironment* a = Prop(Vec3(0, 0, 3), 50, group->transform());
    PhysicalEnvironment* b = Prop(Vec3(2, 0, 3), 50, group->transform());
    b->transform()->SetLocalRotation(Math::Euler(Vec3(0, 45, 0)));
    // The holder comes last, when both props are already children and posed, because it gathers
    // them and the poses to restore when it is added.
    auto* holder = group->AddComponent<PhysicalEnvironmentHolder>();
    ASSERT_EQ(holder->physicalChilds.size(), 2u);

    a->KnockDown(Body("truck", Vec3(1, 0, 0), 2000), Vec3(0, 0, 10));
    Frames(10);
    // Both the group and one prop are moved off their starting poses, so the reset has to restore
    // each level, not only the kicked prop.
    group->transform()->SetLocalPosition(Vec3(5, 5, 5));
    b->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
    holder->ResetEnvironment();
    EXPECT_EQ(group->transform()->localPosition(), Vec3(1, 0, 2));
    EXPECT_NEAR(glm::distance(a->transform()->localPosition(), Vec3(0, 0, 3)), 0, 1e-4);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(b->transform()->localRotation(), Math::Euler(Vec3(0, 45, 0)))), 1, 1e-5);
    EXPECT_FALSE(a->isDefeated);
    EXPECT_TRUE(Frozen(a));
    EXPECT_FLOAT_EQ(a->_rigidbody->mass(), 51);
    // The prop that was never knocked gains a kilo, 51 to 52, while the knocked one had lost one
    // first and returns to 51.
    EXPECT_FLOAT_EQ(b->_rigidbody->mass(), 52);
}

} // namespace
} // namespace ih
