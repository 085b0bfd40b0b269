// Rays through a road-like scene against a brute-force answer over every collider: kilometre-wide
// terrain slabs, long triggers and a crowd of small boxes, spheres and capsules, some on bodies,
// before and after the world settles and after things are moved, switched and re-layered.
#include "PhysicsWorldTest.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryBroadphase.h"
#include "engine/physics/QueryGeometry.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ih::test {
namespace {

constexpr int kDefault = 0, kGround = 8, kBody = 9, kObstacle = 10, kEnemy = 11, kTrigger = 13, kProps = 14,
              kTerrain = 15;
constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}
constexpr float kInf = std::numeric_limits<float>::infinity();

// What the ray must return: the smallest distance over every collider it may see, and every
// collider at exactly that distance (any of them may be the one reported).
struct Answer {
    bool found = false;
    // Has a meaning only when found is true.
    float distance = 0;
    std::vector<Collider*> closest;
};

// Tests every collider in turn with no tree in between, by the same filters and limits a cast is
// expected to apply. The caller compares distances for exact equality, so a change to the
// arithmetic here or in the cast has to be made in both.
Answer BruteForce(const std::vector<Collider*>& all, const Vec3& origin, const Vec3& direction,
                  float maxDistance, uint32_t mask) {
    Answer a;
    const float len = glm::length(direction);
    // Written as negated comparisons so that a NaN length or distance ends here as a miss too.
    if (!(len > 1e-12f) || !(maxDistance > 0) || mask == 0) return a;
    const Vec3 d = direction / len;
    // Infinite and very long rays are cut at 1e5, so a ray asked to go 1e6 has the same limit as
    // one without end.
    const float limit = std::isfinite(maxDistance) ? std::min(maxDistance, 1e5f) : 1e5f;
    // Looks slightly past the end, to 1.000004 for a length of 1, so that a surface exactly at the
    // end is not lost to rounding.
    const float reach = limit * (1 + 4e-6f);
    for (Collider* c : all) {
        if (!c->isActiveAndEnabled() || !((mask >> c->gameObject()->layer()) & 1u)) continue;
        // Reads the shared setting, which therefore has to be the same as it was for the cast
        // under comparison.
        if (c->isTrigger() && !Physics::queriesHitTriggers()) continue;
        Vec3 p, n;
        Quat q;
        PhysicsWorld::ShapeWorldPose(c, p, q);
        float t = 0;
        bool hit = false;
        switch (c->shapeKind()) {
        case ColliderShape::Box:
            hit = QueryGeometry::RayBox(origin, d, p, q, c->worldHalfExtents(), reach, t, n);
            break;
        case ColliderShape::Sphere:
            hit = QueryGeometry::RaySphere(origin, d, p, c->worldRadius(), reach, t, n);
            break;
        case ColliderShape::Capsule: {
            // Half of the capsule's core segment, laid along its local axis. Turned by q and taken
            // both ways from p it gives the segment's two ends: axis 2 with a half length of 1
            // gives p - q * (0, 0, 1) and p + q * (0, 0, 1).
            Vec3 axis(0);
            axis[c->axis()] = c->worldSegmentHalf();
            hit = QueryGeometry::RayCapsule(origin, d, p - q * axis, p + q * axis, c->worldRadius(), reach, t,
                                            n);
            break;
        }
        }
        if (!hit) continue;
        // Hits in the small margin past the end are brought back to it, so a reported distance
        // never exceeds the limit.
        t = std::min(t, limit);
        if (!a.found || t < a.distance) {
            a.found = true;
            a.distance = t;
            // A nearer hit throws out all ties collected so far; only exact equality adds to them.
            a.closest.assign(1, c);
        } else if (t == a.distance) {
            a.closest.push_back(c);
        }
    }
    return a;
}

struct Ray {
    std::string what;
    Vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    bool triggers;
};

class RaySceneTest : public PhysicsWorldTest {
protected:
    // Every collider of the scene has to be entered here through Keep. One left out could be met
    // by a cast while the brute-force search knows nothing of it.
    std::vector<Collider*> all;
    // The objects of the crowd, in the order made, for the test that moves, switches and re-layers
    // them by index.
    std::vector<GameObject*> small;

    Collider* Keep(Collider* c) {
        all.push_back(c);
        return c;
    }

    // Four hundred metres of road: per hundred-metre tile a terrain slab a kilometre wide, the
    // road bed on it (their tops meet at y = 0, so rays down find both at once) and a trigger a
    // few tiles long; then a crowd of small things of every shape on several layers, a quarter
    // of them on kinematic bodies, some falling, some triggers, and a body of three parts.
    void BuildScene() {
        Random::InitState(2024);
        for (int k = 0; k < 4; ++k) {
            // Centres at 50, 150, 250 and 350 with tiles 100 long cover z from 0 to 400 without a
            // gap.
            const float z = 50 + 100.f * float(k);
            Keep(StaticBox("Base", Vec3(0, -0.5f, z), Vec3(1000, 1, 100), kTerrain));
            Keep(StaticBox("RoadBed", Vec3(0, -0.5f, z), Vec3(16, 1, 100), kGround));
            // The first trigger is centred at z = 140 and spans 0 to 280, the second spans 100 to
            // 380, and so on, so they overlap. A ray from z = 160 starts inside the first two and
            // must pass them to enter the third at z = 200.
            BoxCollider* zone = StaticBox("TileTrigger", Vec3(0, 3, z + 90), Vec3(40, 8, 280), kTrigger);
            zone->SetTrigger(true);
            Keep(zone);
        }
        const int layers[] = {kDefault, kObstacle, kProps, kGround, kEnemy};
        for (int i = 0; i < 160; ++i) {
            GameObject* go = GameObject::Create("thing");
            // The upper bound of the integer Range is exclusive: 0 to 4 are the valid indices of
            // the five layers.
            go->SetLayer(layers[Random::Range(0, 5)]);
            go->transform()->SetPosition(
                Vec3(Random::Range(-12.f, 12.f), Random::Range(0.2f, 4.f), Random::Range(0.f, 400.f)));
            go->transform()->SetRotation(
                Math::Euler(Random::Range(0.f, 360.f), Random::Range(0.f, 360.f), 0));
            Collider* c = nullptr;
            switch (i % 3) {
            case 0:
                c = go->AddComponent<BoxCollider>();
                static_cast<BoxCollider*>(c)->SetSize(
                    Vec3(Random::Range(0.3f, 3.f), Random::Range(0.3f, 3.f), Random::Range(0.3f, 3.f)));
                break;
            case 1:
                c = go->AddComponent<SphereCollider>();
                static_cast<SphereCollider*>(c)->SetRadius(Random::Range(0.2f, 1.5f));
                break;
            default: {
                auto* cap = go->AddComponent<CapsuleCollider>();
                cap->SetRadius(Random::Range(0.2f, 0.6f));
                // The height is at least 1.3 and twice the radius at most 1.2, so each capsule
                // keeps a straight part between its caps.
                cap->SetHeight(Random::Range(1.3f, 3.f));
                cap->SetDirection(Random::Range(0, 3));
                c = cap;
            }
            }
            if (i % 10 == 9) c->SetTrigger(true);
            // A remainder of 1 by four and one of 3 by eight never fall on the same index, so no
            // object is given two bodies: 40 are kinematic and 20 fall.
            if (i % 4 == 1) go->AddComponent<Rigidbody>()->SetKinematic(true);
            if (i % 8 == 3) go->AddComponent<Rigidbody>()->SetMass(2);
            Keep(c);
            small.push_back(go);
        }
        GameObject* truck = GameObject::Create("truck");
        truck->transform()->SetPosition(Vec3(2, 1.5f, 180));
        truck->AddComponent<Rigidbody>()->SetKinematic(true);
        // The parts stand in a row at z = 180, 182 and 184, each on its own layer. A ray along z
        // for kEnemy alone has to pass through the first two boxes to reach the third.
        const int partLayers[] = {kBody, kObstacle, kEnemy};
        for (int i = 0; i < 3; ++i) {
            GameObject* part = GameObject::Create("part");
            part->transform()->SetParent(truck->transform());
            part->transform()->SetLocalPosition(Vec3(0, 0, 2.f * float(i)));
            part->SetLayer(partLayers[i]);
            Keep(part->AddComponent<BoxCollider>());
        }
    }

    // Hand-picked rays for the edge cases, followed by 600 random ones. The list is built anew for
    // each phase and comes out the same each time.
    static std::vector<Ray> Rays() {
        std::vector<Ray> rays = {
            {"a wheel ray meets the road bed and the terrain at once", Vec3(1, 0.7f, 37), Vec3(0, -1, 0), 1,
             Bit(kGround) | Bit(kTerrain), true},
            {"a wheel ray beside the road meets the terrain", Vec3(30, 0.7f, 137), Vec3(0, -1, 0), 1,
             Bit(kGround) | Bit(kTerrain), true},
            {"a ray ending exactly on the ground", Vec3(-5, 1, 250), Vec3(0, -1, 0), 1, Bit(kTerrain), true},
            {"a ray ending just short of the ground", Vec3(-5, 1, 250), Vec3(0, -1, 0), 0.99f, Bit(kTerrain),
             true},
            {"a ray along the top face of the terrain", Vec3(-600, 0, 120), Vec3(1, 0, 0), 2000,
             Bit(kTerrain), true},
            {"a ray along the road through the crowd", Vec3(0, 1, -10), Vec3(0, 0, 1), 500,
             LayerMask::kEverything, true},
            {"the same without triggers", Vec3(0, 1, -10), Vec3(0, 0, 1), 500, LayerMask::kEverything, false},
            {"triggers only, from inside several", Vec3(0, 3, 160), Vec3(0, 0, 1), 500, Bit(kTrigger), true},
            {"up from under the terrain", Vec3(3, -5, 120), Vec3(0, 1, 0), 10, LayerMask::kEverything, true},
            {"a long diagonal", Vec3(-20, 10, -20), Vec3(1, -0.2f, 1), 1e6f, ~Bit(kTrigger), true},
            {"no length limit", Vec3(10, 2, 0), Vec3(-0.1f, 0, 1), kInf, Bit(kObstacle) | Bit(kProps), true},
            {"parts of the body by their own layers", Vec3(2, 1.5f, 170), Vec3(0, 0, 1), 50, Bit(kEnemy),
             true},
        };
        // Seeding again here gives every phase the same random rays, however much of the generator
        // was used before.
        Random::InitState(99);
        const uint32_t masks[] = {LayerMask::kEverything,
                                  Bit(kGround) | Bit(kTerrain),
                                  Bit(kObstacle) | Bit(kProps),
                                  ~Bit(kTrigger),
                                  Bit(kTrigger),
                                  Bit(kBody) | Bit(kEnemy),
                                  Bit(kDefault) | Bit(kGround)};
        for (int i = 0; i < 600; ++i) {
            // Left unnormalised, so the casts also get directions of many lengths and must still
            // report plain distances.
            Vec3 dir(Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f));
            const int kind = i % 3;
            // A third of the rays are short, a third of middle length and a third unlimited; every
            // fifth ray ignores triggers.
            const float length = kind == 0   ? Random::Range(0.5f, 5.f)
                                 : kind == 1 ? Random::Range(5.f, 200.f)
                                             : kInf;
            rays.push_back(
                {"random ray " + std::to_string(i),
                 Vec3(Random::Range(-30.f, 30.f), Random::Range(-2.f, 8.f), Random::Range(-20.f, 420.f)), dir,
                 length, masks[Random::Range(0, 7)], i % 5 != 0});
        }
        return rays;
    }

    // Casts each ray and compares it with the brute-force answer for the colliders as they are
    // now. A wrong hit or miss stops the phase at once, while a wrong distance or collider is
    // noted and the other rays still run.
    void ExpectBruteForceAnswers(const char* phase) {
        SCOPED_TRACE(phase);
        for (const Ray& r : Rays()) {
            SCOPED_TRACE(r.what);
            // Has to be set before both searches, since the cast and BruteForce each read it.
            Physics::SetQueriesHitTriggers(r.triggers);
            RaycastHit hit;
            const bool met = Physics::Raycast(r.origin, r.direction, hit, r.maxDistance, r.mask);
            const Answer want = BruteForce(all, r.origin, r.direction, r.maxDistance, r.mask);
            ASSERT_EQ(met, want.found);
            if (!met) continue;
            // Compared exactly and not within a tolerance: a cast that returned the second nearest
            // of two almost level surfaces would otherwise pass.
            EXPECT_EQ(hit.distance, want.distance);
            // When several colliders tie, the cast may name any one of them.
            EXPECT_NE(std::find(want.closest.begin(), want.closest.end(), hit.collider), want.closest.end())
                << hit.collider->gameObject()->name() << " is not among the closest";
            EXPECT_EQ(hit.rigidbody, hit.collider->attachedRigidbody());
        }
        Physics::SetQueriesHitTriggers(true);
    }
};

TEST_F(RaySceneTest, RaysReturnTheClosestColliderABruteForceSearchFinds) {
    BuildScene();
    ExpectBruteForceAnswers("as built");
    // The tie the road makes on purpose: both the bed and the slab under it are at the surface.
    RaycastHit hit;
    Physics::Raycast(Vec3(1, 0.7f, 37), Vec3(0, -1, 0), hit, 1, Bit(kGround) | Bit(kTerrain));
    // Proves that the scene really holds the tie, so that the check against several closest
    // colliders is put to use.
    EXPECT_EQ(
        BruteForce(all, Vec3(1, 0.7f, 37), Vec3(0, -1, 0), 1, Bit(kGround) | Bit(kTerrain)).closest.size(),
        2u);

    Ticks(QueryBroadphase::kSettleTicks + 5); // bodies fall, what stays put settles
    ExpectBruteForceAnswers("settled");

    // Scenery moved by code, things switched off and on, bodies teleported, layers changed.
    for (size_t i = 0; i < small.size(); i += 7)
        small[i]->transform()->SetPosition(small[i]->transform()->position() + Vec3(0.5f, 0.3f, 40));
    // The search skips these because they are no longer active, so a cast that still met one would
    // differ in its distance or its collider.
    for (size_t i = 3; i < small.size(); i += 11)
        small[i]->SetActive(false);
    for (size_t i = 5; i < small.size(); i += 13)
        small[i]->SetLayer(kProps);
    // No tick has run since the changes, so the casts must already see the new places, layers and
    // switches.
    ExpectBruteForceAnswers("moved, before a tick");
    Ticks(2);
    // Twice the step used to switch them off, so every other one comes back and the rest stay off
    // for the last phases.
    for (size_t i = 3; i < small.size(); i += 22)
        small[i]->SetActive(true);
    ExpectBruteForceAnswers("moving");
    Ticks(QueryBroadphase::kSettleTicks + 2);
    ExpectBruteForceAnswers("settled again");
}

// One box goes through a chain of changes, each starting from the state the last one left, so the
// order of the steps matters. After each change the box must be found in its new place, and not in
// its old one, at once, a tick later and once settled.
TEST_F(RaySceneTest, AColliderIsFoundThroughEveryKindOfChange) {
    BuildScene();
    GameObject* go = GameObject::Create("target");
    go->SetLayer(kDefault);
    go->transform()->SetPosition(Vec3(2, 20, 50)); // above the crowd, alone on its height
    auto* box = go->AddComponent<BoxCollider>();
    Keep(box);
    // Set by the step that adds the body and used by the later ones that switch it off and on,
    // which is why the lambdas capture it by reference.
    Rigidbody* body = nullptr;
    struct Step {
        const char* what;
        // Run just before the step's checks, not when the table is filled.
        std::function<void()> change;
        Vec3 at;       // where a ray down should meet it (or miss, with !found)
        Vec3 was;      // where it was before the change: rays there must not meet it
        uint32_t mask; // the mask that should find it
        bool found;
    } steps[] = {
        {"placed", [] {}, Vec3(2, 20, 50), Vec3(2, 20, 50), Bit(kDefault), true},
        {"moved by code", [&] { go->transform()->SetPosition(Vec3(-3, 20, 120)); }, Vec3(-3, 20, 120),
         Vec3(2, 20, 50), Bit(kDefault), true},
        {"given a kinematic body",
         [&] {
             body = go->AddComponent<Rigidbody>();
             body->SetKinematic(true);
         },
         Vec3(-3, 20, 120), Vec3(-3, 20, 120), Bit(kDefault), true},
        {"its body taken far away, as out of a pool", [&] { go->transform()->SetPosition(Vec3(6, 20, 380)); },
         Vec3(6, 20, 380), Vec3(-3, 20, 120), Bit(kDefault), true},
        {"its body switched off: static again", [&] { body->SetEnabled(false); }, Vec3(6, 20, 380),
         Vec3(6, 20, 380), Bit(kDefault), true},
        {"switched off", [&] { go->SetActive(false); }, Vec3(6, 20, 380), Vec3(6, 20, 380), Bit(kDefault),
         false},
        {"switched on again", [&] { go->SetActive(true); }, Vec3(6, 20, 380), Vec3(6, 20, 380), Bit(kDefault),
         true},
        {"put on another layer", [&] { go->SetLayer(kObstacle); }, Vec3(6, 20, 380), Vec3(6, 20, 380),
         Bit(kObstacle), true},
        {"grown to a large slab", [&] { box->SetSize(Vec3(300, 1, 1)); }, Vec3(140, 20, 380),
         Vec3(140, 20, 380), Bit(kObstacle), true},
        {"its body on again and moved",
         [&] {
             body->SetEnabled(true);
             // The box is 300 wide by now and reaches from x = -150 to 150, so a ray at x = -140
             // has to meet it far from its centre.
             go->transform()->SetPosition(Vec3(0, 20, 200));
         },
         Vec3(-140, 20, 200), Vec3(140, 20, 380), Bit(kObstacle), true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // The same rays are cast in three states of the world: with the change still fresh, after
        // one tick, and after enough further ticks for a resting proxy to change trees.
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass == 0 ? "at once" : pass == 1 ? "a tick later" : "settled");
            RaycastHit hit;
            // Runs from 5 above the point to 5 below it, here from y = 25 to 15, well over the
            // crowd and the ground. The box's top is half a unit above its centre, which gives the
            // distance of 4.5.
            const bool met = Physics::Raycast(s.at + Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10, s.mask);
            EXPECT_EQ(met && hit.collider == box, s.found);
            if (s.found && met) {
                EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
            }
            // Steps that leave the box in place give the same point twice, and there is no old
            // place to look at.
            if (s.was != s.at) {
                EXPECT_FALSE(Physics::Raycast(s.was + Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10, s.mask) &&
                             hit.collider == box)
                    << "still found where it was";
            }
            // Nothing runs after the third pass, so the next change meets a settled world.
            if (pass == 0) Ticks(1);
            if (pass == 1) Ticks(QueryBroadphase::kSettleTicks + 1);
        }
    }
    // The target was entered with Keep, so the whole scene, with the box in its last place, is
    // compared once more.
    ExpectBruteForceAnswers("after the changes");
}

} // namespace
} // namespace ih::test
