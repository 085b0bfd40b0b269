/*
 * Casts rays and sphere overlaps through the static Physics calls into small scenes and checks
 * which collider comes back and where it was met. The scenes come from helpers of the fixture and
 * from objects put together in the tests, and the queries follow without a tick between, so a
 * query itself has to take in what was just made or changed. Most expected distances are worked
 * out from a box's front face, half its depth before its centre. Whether triggers count is a
 * setting shared through Physics, so the test that changes it turns it back on.
 */
#include "PhysicsWorldTest.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

namespace ih::test {
namespace {

using QueryTest = PhysicsWorldTest;

// Layer 8 gives 256. The layer must lie between 0 and 31, and the unsigned 1 keeps the shift
// defined for 31 too.
constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}

TEST_F(QueryTest, RaycastTakesTheClosestColliderOnTheMask) {
    // Both boxes are one unit deep, so their front faces lie at 4.5 and 9.5. They share the ray's
    // line but not a layer, which lets the mask alone decide between them.
    BoxCollider* nearBox = StaticBox("near", Vec3(0, 0, 5), Vec3(1), 8);
    BoxCollider* farBox = StaticBox("far", Vec3(0, 0, 10), Vec3(1), 10);
    struct Case {
        uint32_t mask;
        Collider* expected;
        float distance;
    } cases[] = {
        {LayerMask::kEverything, nearBox, 4.5f}, {Bit(8), nearBox, 4.5f}, {Bit(10), farBox, 9.5f},
        {Bit(10) | Bit(3), farBox, 9.5f},        {Bit(9), nullptr, 0},    {0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        // The direction has length 2 on purpose: the distance must come back in world units, 4.5,
        // and not as the 2.25 multiples of the direction.
        bool met = Physics::Raycast(Vec3(0), Vec3(0, 0, 2), hit, 100, c.mask);
        EXPECT_EQ(met, c.expected != nullptr);
        EXPECT_EQ(hit.collider, c.expected);
        if (!c.expected) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.point, Vec3(0, 0, c.distance), 1e-4f);
        ExpectNear(hit.normal, Vec3(0, 0, -1), 1e-5f);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
    RaycastHit hit;
    // The near face is at 4.5, so this ray ends 0.1 before it.
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 4.4f, LayerMask::kEverything)) << "too short";
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, -1), hit, 100, LayerMask::kEverything)) << "behind";
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), hit, 100, LayerMask::kEverything)) << "no direction";
}

TEST_F(QueryTest, RaysMeetEachShapeAtItsSurface) {
    struct Case {
        const char* what;
        // Called only after the case's own scene exists; a collider made while the table is filled
        // would belong to the scene before it.
        std::function<Collider*()> make;
        float distance;
        // A zero vector means that the direction of the normal is not checked; its length still
        // is.
        Vec3 normal;
    } cases[] = {
        {"box turned 45 degrees shows an edge",
         [] {
             // Turned by 45 degrees, a unit box points a vertical edge at the ray, half its
             // diagonal or about 0.707 before the centre, so the distance is about 4.293. Two
             // faces meet there and either normal would do.
             BoxCollider* b = StaticBox("box", Vec3(0, 0, 5), Vec3(1));
             b->transform()->SetRotation(Math::Euler(0, 45, 0));
             return b;
         },
         5.f - std::sqrt(0.5f), Vec3(0)},
        {"box scaled by its object",
         [] {
             BoxCollider* b = StaticBox("box", Vec3(0, 0, 5), Vec3(1));
             // The scale makes the box 4 deep, so its front face is 2 before the centre at 5.
             b->transform()->SetLocalScale(Vec3(1, 1, 4));
             return b;
         },
         3.f, Vec3(0, 0, -1)},
        {"box with an offset centre",
         [] {
             BoxCollider* b = StaticBox("box", Vec3(0, 0, 5), Vec3(1));
             // The offset puts the centre at 6 and the front face at 5.5.
             b->SetCenter(Vec3(0, 0, 1));
             return b;
         },
         5.5f, Vec3(0, 0, -1)},
        {"sphere",
         [] {
             auto* go = GameObject::Create("sphere");
             go->transform()->SetPosition(Vec3(0, 0, 5));
             return go->AddComponent<SphereCollider>();
         },
         4.5f, Vec3(0, 0, -1)},
        {"capsule lying along the ray meets its cap",
         [] {
             auto* go = GameObject::Create("capsule");
             go->transform()->SetPosition(Vec3(0, 0, 5));
             auto* c = go->AddComponent<CapsuleCollider>();
             c->SetDirection(2);
             // The height counts the caps: half of 3 reaches from the centre at 5 to 3.5.
             c->SetHeight(3);
             return c;
         },
         3.5f, Vec3(0, 0, -1)},
        {"upright capsule meets its side",
         [] {
             auto* go = GameObject::Create("capsule");
             // The ray passes 0.3 below the centre. A level normal at 4.5 holds only if it meets
             // the straight side, since a rounded cap would tilt the normal.
             go->transform()->SetPosition(Vec3(0, 0.3f, 5));
             return go->AddComponent<CapsuleCollider>();
         },
         4.5f, Vec3(0, 0, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The targets all stand around z = 5, so one left over from an earlier case could be met
        // first.
        SceneManager::CreateEmptyScene("shape");
        Collider* target = c.make();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, LayerMask::kEverything));
        EXPECT_EQ(hit.collider, target);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        if (c.normal != Vec3(0)) ExpectNear(hit.normal, c.normal, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal), 1.f, 1e-5f);
    }
}

TEST_F(QueryTest, ARayStartingInsideAColliderPassesOutOfIt) {
    // The box reaches 1 to each side of the start. Neither the start inside it nor its far wall
    // counts as a hit.
    StaticBox("around", Vec3(0), Vec3(2));
    BoxCollider* behind = StaticBox("behind", Vec3(0, 0, 5), Vec3(1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, LayerMask::kEverything));
    EXPECT_EQ(hit.collider, behind);
}

TEST_F(QueryTest, PartsOfACompoundBodyAreFilteredByTheirOwnLayers) {
    GameObject* root = GameObject::Create("truck");
    auto* body = root->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    // Gives the kinematic body a box on a child object with a layer of its own. The boxes belong
    // to one body, yet the mask must be tested for each part: with layer 10 alone the ray passes
    // through the front part to the back one at 5.5.
    auto part = [&](const char* name, float z, int layer) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform());
        go->transform()->SetLocalPosition(Vec3(0, 0, z));
        go->SetLayer(layer);
        return go->AddComponent<BoxCollider>();
    };
    BoxCollider* front = part("front", 3, 9);
    BoxCollider* back = part("back", 6, 10);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, LayerMask::kEverything));
    EXPECT_EQ(hit.collider, front);
    EXPECT_EQ(hit.rigidbody, body);
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, Bit(10)));
    EXPECT_EQ(hit.collider, back);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
}

TEST_F(QueryTest, SphereOverlapsFindEveryColliderOnTheMask) {
    BoxCollider* ground = Ground(8);
    Rigidbody* ball = BodySphere("ball", Vec3(1, 0.5f, 0), 0.5f, 1, 9);
    BoxCollider* zone = StaticBox("zone", Vec3(-1, 0.5f, 0), Vec3(1), 13);
    zone->SetTrigger(true);
    StaticBox("far", Vec3(10, 0.5f, 0), Vec3(1), 8);
    Collider* ballCollider = ball->gameObject()->GetComponent<Collider>();

    std::vector<Collider*> found;
    // Room for more than the three colliders a case can find, so filling the vector gives no
    // reason to allocate and the address can be compared at the end.
    found.reserve(8);
    const auto* storage = found.data();
    struct Case {
        uint32_t mask;
        bool triggers;
        std::vector<Collider*> expected;
    } cases[] = {
        {LayerMask::kEverything, true, {ground, ballCollider, zone}},
        {Bit(8), true, {ground}},
        {Bit(9) | Bit(13), true, {ballCollider, zone}},
        {LayerMask::kEverything, false, {ground, ballCollider}},
        {Bit(12), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Physics::SetQueriesHitTriggers(c.triggers);
        // The same vector serves all cases, so each call must replace what the last one found and
        // not add to it.
        EXPECT_EQ(Physics::OverlapSphere(Vec3(0, 0.5f, 0), 1.2f, found, c.mask), int(c.expected.size()));
        EXPECT_THAT(found, ::testing::UnorderedElementsAreArray(c.expected));
        EXPECT_EQ(Physics::CheckSphere(Vec3(0, 0.5f, 0), 1.2f, c.mask), !c.expected.empty());
    }
    EXPECT_EQ(found.data(), storage) << "a reused vector keeps its storage";
    Physics::SetQueriesHitTriggers(true);
    // Spans heights from 4 to 6, clear of the ball and both boxes.
    EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 5, 0), 1, LayerMask::kEverything));
    Collider* one[1] = {};
    // Three colliders touch the sphere but the array holds one: the count returned is what was
    // written, not what was met.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vec3(0, 0.5f, 0), 1.2f, one, 1, LayerMask::kEverything), 1);
    EXPECT_NE(one[0], nullptr);
}

TEST_F(QueryTest, QueriesSeeChangesBeforeTheNextTick) {
    RaycastHit hit;
    BoxCollider* box = StaticBox("box", Vec3(0, 0, 5), Vec3(1));
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, LayerMask::kEverything));
    // The front face moves to 7.5, and growing the box to 3 below brings it forward to 6.5.
    box->transform()->SetPosition(Vec3(0, 0, 8));
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, LayerMask::kEverything));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    box->SetSize(Vec3(3));
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, LayerMask::kEverything));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, LayerMask::kEverything));
    // The struct still held the box from the cast before, so the miss has to clear it.
    EXPECT_EQ(hit.collider, nullptr) << "a miss resets the hit";
}

TEST_F(QueryTest, ABroadphaseRebuildRequestChangesNothing) {
    BoxCollider* box = StaticBox("box", Vec3(0, 0, 5), Vec3(1));
    // The box is there before the call, so a rebuild that dropped existing colliders would turn
    // the ray below into a miss.
    Physics::RebuildBroadphaseRegions(Bounds{Vec3(0), Vec3(100, 10, 800)}, 2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, LayerMask::kEverything));
    EXPECT_EQ(hit.collider, box);
}

} // namespace
} // namespace ih::test
