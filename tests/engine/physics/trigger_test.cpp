// Trigger pairs answered by an overlap test instead of contact points.
#include "PhysicsWorldTest.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletDynamicsCommon.h>

#include <random>
#include <string>
#include <vector>

namespace ih::test {
namespace {

// Takes the angles in degrees as x, y, z, while Bullet's call wants radians in the order z, y, x.
btTransform Pose(const Vec3& p, const Vec3& eulerDeg = Vec3(0)) {
    btQuaternion q;
    q.setEulerZYX(glm::radians(eulerDeg.z), glm::radians(eulerDeg.y), glm::radians(eulerDeg.x));
    return btTransform(q, btVector3(p.x, p.y, p.z));
}

// Runs a table of shape pairs whose answer can be worked out by hand. `gap` is the separation
// still counted as overlap, so with 0.02 a distance of 1 cm passes and 3 cm does not.
TEST(TriggerOverlapTest, ShapesOverlapTouchOrStandApart) {
    // Bullet boxes take half extents: `unit` is a 1 m cube, the slab is 40 x 8 x 280 m and the
    // plank is 4 m long and 0.1 m thick.
    btBoxShape unit(btVector3(0.5f, 0.5f, 0.5f));
    btBoxShape slab(btVector3(20, 4, 140)); // a road tile's trigger
    btBoxShape plank(btVector3(2, 0.05f, 0.05f));
    btSphereShape ball(0.5f);
    struct Case {
        const char* what;
        const btCollisionShape* a;
        btTransform pa;
        const btCollisionShape* b;
        btTransform pb;
        float gap;
        bool overlap;
    };
    // Half the diagonal of a unit square is r2 / 2 = 0.707. A cube turned 45 degrees at x = 1.2
    // therefore reaches back to 0.493, inside the face at 0.5. The one that falls short sits at
    // 1.417 and reaches only 0.710.
    const float r2 = std::sqrt(2.f);
    // The sphere cases need the true distance to the nearest point of the box. At 0.8 on each axis
    // the centre is 0.3 from the corner per axis, less than the radius, yet 0.3 x 1.732 = 0.52 m
    // away in all, so it misses. At 0.75 the distance is 0.43 and it touches. The planks are 0.1 m
    // thick, so centres 0.12 apart leave a space and 0.09 do not, which only the vertical
    // direction can tell.
    const Case cases[] = {
        {"box deep inside a slab", &unit, Pose(Vec3(3, 1, 50)), &slab, Pose(Vec3(0)), 0, true},
        {"turned box just inside a slab's face", &unit, Pose(Vec3(19.2f, 0, 0), Vec3(0, 45, 0)), &slab,
         Pose(Vec3(0)), 0, true},
        {"turned box just outside a slab's face", &unit, Pose(Vec3(20.72f, 0, 0), Vec3(0, 45, 0)), &slab,
         Pose(Vec3(0)), 0, false},
        {"the same, the other way round", &slab, Pose(Vec3(0)), &unit, Pose(Vec3(3, 1, 50)), 0, true},
        {"faces touching", &unit, Pose(Vec3(0)), &unit, Pose(Vec3(1, 0, 0)), 0, true},
        {"faces 1 mm apart", &unit, Pose(Vec3(0)), &unit, Pose(Vec3(1.001f, 0, 0)), 0, false},
        {"1 cm apart, 2 cm allowed", &unit, Pose(Vec3(0)), &unit, Pose(Vec3(1.01f, 0, 0)), 0.02f, true},
        {"3 cm apart, 2 cm allowed", &unit, Pose(Vec3(0)), &unit, Pose(Vec3(1.03f, 0, 0)), 0.02f, false},
        // Turned 45 degrees about y its corner reaches 0.707 m out: the face axes alone decide these.
        {"corner into a face", &unit, Pose(Vec3(0)), &unit, Pose(Vec3(1.2f, 0, 0), Vec3(0, 45, 0)), 0, true},
        {"corner short of a face", &unit, Pose(Vec3(0)), &unit,
         Pose(Vec3(1.21f + 0.5f * (r2 - 1), 0, 0), Vec3(0, 45, 0)), 0, false},
        // Two planks crossed like an X, one above the other.
        {"crossed planks apart", &plank, Pose(Vec3(0), Vec3(0, 45, 0)), &plank,
         Pose(Vec3(0, 0.12f, 0), Vec3(0, -45, 0)), 0, false},
        {"crossed planks touching", &plank, Pose(Vec3(0), Vec3(0, 45, 0)), &plank,
         Pose(Vec3(0, 0.09f, 0), Vec3(0, -45, 0)), 0, true},
        {"sphere on a face", &ball, Pose(Vec3(0, 0.99f, 0)), &unit, Pose(Vec3(0)), 0, true},
        {"sphere off a corner", &ball, Pose(Vec3(0.8f, 0.8f, 0.8f)), &unit, Pose(Vec3(0)), 0, false},
        {"sphere near a corner", &unit, Pose(Vec3(0)), &ball, Pose(Vec3(0.75f, 0.75f, 0.75f)), 0, true},
        {"sphere near a turned box's edge", &ball, Pose(Vec3(1.1f, 0, 0)), &unit,
         Pose(Vec3(0), Vec3(0, 45, 0)), 0, true},
        {"spheres apart", &ball, Pose(Vec3(0)), &ball, Pose(Vec3(1.02f, 0, 0)), 0, false},
        {"spheres within the gap", &ball, Pose(Vec3(0)), &ball, Pose(Vec3(1.02f, 0, 0)), 0.03f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TriggerOverlap::Test(c.a, c.pa, c.b, c.pb, c.gap), c.overlap) << c.what;
}

// Bullet's own box-box test (the one solid pairs use) makes points only for boxes that touch.
struct AnyPoint final : btDiscreteCollisionDetectorInterface::Result {
    bool found = false;
    // The interface requires these two, but the identifiers play no part in a yes or no answer.
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    // Bullet gives a negative depth for penetration and a positive one for a separation, so only
    // points at or below zero count. Several points may arrive for one pair, and one that
    // qualifies is enough.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override { found |= depth <= 0; }
};

// Asks Bullet's detector directly, without a world or a dispatcher. `ea` and `eb` are half
// extents, and the detector keeps pointers to the two local shapes, so it must not outlive this
// call.
bool BulletSaysTouching(const btVector3& ea, const btTransform& ta, const btVector3& eb,
                        const btTransform& tb) {
    btBoxShape a(ea), b(eb);
    btBoxBoxDetector detector(&a, &b);
    btDiscreteCollisionDetectorInterface::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    AnyPoint out;
    detector.getClosestPoints(in, out, nullptr);
    return out.found;
}

TEST(TriggerOverlapTest, BoxesAgreeWithBulletsBoxBoxTestAwayFromTheSurface) {
    // The seed is fixed, so with the same standard library a reported case number leads back to
    // the same pair of boxes.
    std::mt19937 rng(26);
    std::uniform_real_distribution<float> size(0.05f, 3.f), place(-3.f, 3.f), angle(-180.f, 180.f);
    int checked = 0, overlapping = 0;
    for (int i = 0; i < 4000; ++i) {
        const btVector3 ea(size(rng), size(rng), size(rng)), eb(size(rng), size(rng), size(rng));
        const btTransform ta = Pose(Vec3(0), Vec3(angle(rng), angle(rng), angle(rng)));
        const btTransform tb =
            Pose(Vec3(place(rng), place(rng), place(rng)), Vec3(angle(rng), angle(rng), angle(rng)));
        // Cases within rounding of touching either way are left out: there the answer is a matter of
        // tolerance, not of the test.
        const bool bigger = BulletSaysTouching(ea * 1.002f, ta, eb * 1.002f, tb);
        // Growing and shrinking both boxes by 0.2 % brackets the true size. When the two answers
        // agree, the unscaled boxes must give that answer too; a half extent of 3 m moves by 6 mm
        // each way.
        const bool smaller = BulletSaysTouching(ea * 0.998f, ta, eb * 0.998f, tb);
        if (bigger != smaller) continue;
        btBoxShape a(ea), b(eb);
        ASSERT_EQ(TriggerOverlap::Test(&a, ta, &b, tb), bigger) << "case " << i;
        checked++;
        overlapping += bigger;
    }
    // These counts keep the comparison from passing on too little: at most 499 of the 4000 pairs
    // may be skipped, and both answers must come up more than 500 times.
    EXPECT_GT(checked, 3500);
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(checked - overlapping, 500);
}

/// Trigger events by the name of the other collider's object.
class TriggerLog final : public Component {
    IH_COMPONENT(TriggerLog)
public:
    // Names are appended in the order of the events and never removed, so the tests can check both
    // the order and that nothing was reported twice.
    std::vector<std::string> entered, left;
    void OnTriggerEnter(Collider* other) override { entered.push_back(other->gameObject()->name()); }
    void OnTriggerExit(Collider* other) override { left.push_back(other->gameObject()->name()); }
};

// Provides a world without gravity, where bodies move only by the velocity or position a test
// gives them, and a trigger box that records its events.
class TriggerPairTest : public PhysicsWorldTest {
protected:
    void SetUp() override {
        PhysicsWorldTest::SetUp();
        Physics::SetGravity(Vec3(0));
    }
    // The log goes on the same object as the trigger collider, and the box stays where it is put.
    // `size` is the full size, so 2 puts the faces 1 m from the centre.
    TriggerLog* Zone(const Vec3& at, const Vec3& size) {
        BoxCollider* zone = StaticBox("zone", at, size);
        zone->SetTrigger(true);
        return zone->gameObject()->AddComponent<TriggerLog>();
    }
    /// Contact manifolds with points that have a trigger on one side.
    static int TriggerManifolds() {
        btDispatcher* d = PhysicsWorld::Get().bullet()->getDispatcher();
        int n = 0;
        for (int i = 0; i < d->getNumManifolds(); ++i) {
            const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            // An object without contact response is taken for a trigger. Manifolds with no points
            // are passed over, since Bullet can keep an empty one for a pair that is merely close.
            n += m->getNumContacts() > 0 &&
                 (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse());
        }
        return n;
    }
};

// Both parts belong to one body, yet the zone must report each collider by its own object's name.
// Tracking by body would give a single enter and a single exit.
TEST_F(TriggerPairTest, EachPartOfACompoundBodyEntersAndLeavesOnItsOwn) {
    TriggerLog* zone = Zone(Vec3(0), Vec3(2, 2, 2));
    GameObject* truck = GameObject::Create("truck");
    truck->transform()->SetPosition(Vec3(-6, 0, 0));
    for (auto [name, x] : {std::pair{"front", 1.5f}, std::pair{"rear", -1.5f}}) {
        GameObject* part = GameObject::Create(name);
        part->transform()->SetParent(truck->transform());
        part->transform()->SetLocalPosition(Vec3(x, 0, 0));
        part->AddComponent<BoxCollider>()->SetSize(Vec3(1));
    }
    // The body is added after the colliders and has to gather the ones already below it.
    Rigidbody* body = truck->AddComponent<Rigidbody>();
    body->SetVelocity(Vec3(5, 0, 0)); // 0.1 m a tick
    std::vector<std::string> order;
    int insideWithManifolds = 0;
    // 130 ticks carry the truck 13 m, from x = -6 to 7, well past x = 3 where the rear part
    // leaves. Manifolds are counted after every tick, so even one that lived briefly would show.
    for (int t = 0; t < 130; ++t) {
        Ticks(1);
        insideWithManifolds += TriggerManifolds();
    }
    // front enters at x = -3, rear at x = 0; front leaves at x = 0, rear at x = 3.
    EXPECT_EQ(zone->entered, (std::vector<std::string>{"front", "rear"}));
    EXPECT_EQ(zone->left, (std::vector<std::string>{"front", "rear"}));
    EXPECT_EQ(insideWithManifolds, 0);
}

// Entering needs real overlap, while leaving needs more than 2 cm of space. The ball's radius of
// 0.5 and the zone's face at x = 1 make 1.5 the point of touching: 1.51 keeps an existing pair,
// 1.55 ends it, 1.51 does not start a new one and 1.49 does.
TEST_F(TriggerPairTest, APairHoldsWithinTwoCentimetresAndEndsBeyond) {
    TriggerLog* zone = Zone(Vec3(0), Vec3(2, 2, 2));
    Rigidbody* ball = BodySphere("ball", Vec3(0), 0.5f);
    Ticks(2);
    ASSERT_EQ(zone->entered.size(), 1u);
    ball->transform()->SetPosition(Vec3(1.51f, 0, 0)); // 1 cm out
    Ticks(2);
    EXPECT_TRUE(zone->left.empty()) << "a graze does not flicker";
    ball->transform()->SetPosition(Vec3(1.55f, 0, 0));
    Ticks(1);
    EXPECT_EQ(zone->left.size(), 1u);
    ball->transform()->SetPosition(Vec3(1.51f, 0, 0));
    Ticks(2);
    EXPECT_EQ(zone->entered.size(), 1u) << "coming within the gap is not entering";
    ball->transform()->SetPosition(Vec3(1.49f, 0, 0));
    Ticks(1);
    EXPECT_EQ(zone->entered.size(), 2u);
}

TEST_F(TriggerPairTest, ABodyAsleepInsideStaysInsideUntilItMovesOut) {
    TriggerLog* zone = Zone(Vec3(0), Vec3(4, 4, 4));
    Rigidbody* box = BodyBox("box", Vec3(0.5f, 0, 0), Vec3(1));
    // Four seconds without any motion let the box fall asleep. A sleeping body must not lose its
    // pair, nor enter a second time.
    Ticks(200);
    ASSERT_TRUE(box->IsSleeping());
    EXPECT_EQ(zone->entered.size(), 1u);
    EXPECT_TRUE(zone->left.empty());
    // Moving the transform has to reach the sleeping body as well, since the exit is expected
    // after a single tick.
    box->transform()->SetPosition(Vec3(10, 0, 0));
    Ticks(1);
    EXPECT_EQ(zone->left.size(), 1u);
}

TEST_F(TriggerPairTest, ShapesTheOverlapTestLeavesAloneStillReportThroughContacts) {
    TriggerLog* zone = Zone(Vec3(0), Vec3(2, 2, 2));
    GameObject* pill = GameObject::Create("pill");
    pill->transform()->SetPosition(Vec3(-4, 0, 0));
    pill->AddComponent<CapsuleCollider>();
    Rigidbody* body = pill->AddComponent<Rigidbody>();
    body->SetVelocity(Vec3(5, 0, 0));
    // The pill travels 10 m in 100 ticks, from x = -4 to 6, right through the zone. Each list must
    // hold exactly one name, so a contact that came and went on the way would fail the test.
    Ticks(100);
    EXPECT_EQ(zone->entered, std::vector<std::string>{"pill"});
    EXPECT_EQ(zone->left, std::vector<std::string>{"pill"});
}

} // namespace
} // namespace ih::test
