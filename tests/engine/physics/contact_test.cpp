/*
 * Checks when contact and trigger events are sent, to whom and with what content, and how layers
 * decide which colliders meet at all. Most tests let a body fall or drift for some ticks and
 * compare the counters of ContactLog, so both a missing and a repeated event show up. The later
 * tests write small JSON files, load them as the collision matrix and query the result. That
 * matrix is reached through static Physics calls, so those tests load the project's own file again
 * at the end.
 */
#include "PhysicsWorldTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ih::test {
namespace {

using ContactTest = PhysicsWorldTest;

TEST_F(ContactTest, AContactBeginsOnceWhileBodiesRestAndEndsOnceWhenTheyPart) {
    BoxCollider* ground = Ground();
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    Rigidbody* box = BodyBox("box", Vec3(0, 2, 0), Vec3(1));
    auto* log = box->gameObject()->AddComponent<ContactLog>();
    Ticks(150); // falls, bounces a little, comes to rest
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->exits, 0);
    EXPECT_EQ(groundLog->enters, 1);
    // Half the height of a 1 m box, standing on the ground's top at y = 0.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->lastEnter.collider, ground);
    // The ground has only a collider, so the other side has no body to name.
    EXPECT_EQ(log->lastEnter.rigidbody, nullptr);
    EXPECT_EQ(log->lastEnter.gameObject, ground->gameObject());
    ExpectNear(log->lastEnter.normal, Vec3(0, 1, 0), 1e-3f);
    EXPECT_EQ(groundLog->lastEnter.rigidbody, box);
    // Each side gets the normal pointing towards itself: up for the box, down for the ground.
    ExpectNear(groundLog->lastEnter.normal, Vec3(0, -1, 0), 1e-3f);

    // Moving the transform sends no event by itself here; the exit is expected from the next tick,
    // once for each side.
    box->transform()->SetPosition(Vec3(0, 3, 0));
    Ticks(1);
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(groundLog->exits, 1);
    Ticks(150);
    EXPECT_EQ(log->enters, 2);
    EXPECT_EQ(log->exits, 1);
}

// The ground's side of every pair, in the order the events reach it.
class ContactOrder final : public Component {
    IH_COMPONENT(ContactOrder)
public:
    std::vector<uint64_t> enters, exits;
    // The ground is in every pair, so the other collider's id alone decides the order.
    void OnCollisionEnter(const Collision& c) override { enters.push_back(c.collider->instanceId()); }
    void OnCollisionExit(const Collision& c) override { exits.push_back(c.collider->instanceId()); }
};

// Many pairs beginning and ending over several steps, while others stay: each begins and ends
// exactly once, and the events of one step go out in the pairs' order (by the colliders' ids),
// whatever order the physics found them in.
TEST_F(ContactTest, ManyPairsComingAndGoingBeginAndEndOnceEachInPairOrder) {
    BoxCollider* ground = Ground();
    auto* order = ground->gameObject()->AddComponent<ContactOrder>();
    // The boxes stand in 8 columns and 5 rows, 2 m apart and 1 m wide, so they touch the ground
    // but not each other. Odd ones start 0.3 m above it and even ones 0.1 m, so they land in
    // different steps.
    constexpr int kBoxes = 40;
    std::vector<Rigidbody*> boxes;
    // Laid out back to front and dropped from two heights, so the pairs are found in mixed order.
    for (int i = kBoxes - 1; i >= 0; --i)
        boxes.push_back(BodyBox("box", Vec3(float(i % 8) * 2 - 7, i % 2 ? 0.8f : 0.6f, float(i / 8) * 2 - 5),
                                Vec3(1)));
    size_t seen = 0;
    for (int t = 0; t < 120; ++t) {
        Ticks(1);
        // Only the events added by this tick are compared. Ids from different ticks may go down
        // again, since a box with a higher id can land first.
        EXPECT_TRUE(std::is_sorted(order->enters.begin() + long(seen), order->enters.end())) << t;
        seen = order->enters.size();
    }
    ASSERT_EQ(order->enters.size(), size_t(kBoxes));
    // Small bounces while settling must not be reported as the end of a contact.
    EXPECT_TRUE(order->exits.empty());
    // Every other box lifted away in one step: those pairs end together, in order; the rest stay.
    for (size_t i = 0; i < boxes.size(); i += 2) boxes[i]->transform()->SetPosition(Vec3(40, 5, float(i)));
    Ticks(1);
    // Every second of the 40 boxes went to x = 40, past the slab's edge at 20, so 20 pairs end.
    EXPECT_EQ(order->exits.size(), size_t(kBoxes / 2));
    EXPECT_TRUE(std::is_sorted(order->exits.begin(), order->exits.end()));
    std::vector<uint64_t> left(order->exits), all(order->enters);
    std::sort(all.begin(), all.end());
    // An exit may only name a collider that has entered before.
    for (uint64_t id : left) EXPECT_TRUE(std::binary_search(all.begin(), all.end(), id));
    Ticks(5);
    EXPECT_EQ(order->exits.size(), size_t(kBoxes / 2)) << "the boxes that stayed keep their contacts";
    EXPECT_EQ(order->enters.size(), size_t(kBoxes));
}

// The root has the body but no collider, and its two children have the colliders. Each child hears
// of its own contact, while the root hears of both, so the root counts 2 where each part counts 1.
// The ground counts 2 as well, one for each collider and not one for the body.
TEST_F(ContactTest, EachColliderPairOfACompoundBodyCountsOnceAndReachesTheBodyObject) {
    BoxCollider* ground = Ground();
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    GameObject* root = GameObject::Create("cart");
    root->transform()->SetPosition(Vec3(0, 1, 0));
    auto* rootLog = root->AddComponent<ContactLog>();
    ContactLog* partLogs[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* part = GameObject::Create(i ? "left" : "right");
        part->transform()->SetParent(root->transform());
        part->transform()->SetLocalPosition(Vec3(i ? -1.f : 1.f, 0, 0));
        part->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f));
        partLogs[i] = part->AddComponent<ContactLog>();
    }
    // The body is added last, when the child colliders are already in place, and has to take them
    // in as its shape.
    Rigidbody* body = root->AddComponent<Rigidbody>();
    Ticks(150);
    EXPECT_EQ(rootLog->enters, 2);
    EXPECT_EQ(partLogs[0]->enters, 1);
    EXPECT_EQ(partLogs[1]->enters, 1);
    EXPECT_EQ(groundLog->enters, 2);
    EXPECT_EQ(rootLog->exits, 0);
    EXPECT_EQ(groundLog->lastEnter.rigidbody, body);
    EXPECT_EQ(groundLog->lastEnter.gameObject, root) << "the other side is named by its body's object";
    // Half the height of the 0.5 m parts, which carry the root at their own height.
    EXPECT_NEAR(root->transform()->position().y, 0.25f, 0.02f);
}

TEST_F(ContactTest, RelativeVelocityIsTheOtherBodysMinusTheReceivers) {
    // Without gravity the bodies keep their starting velocity until they hit something, so the
    // expected values are exact.
    Physics::SetGravity(Vec3(0));
    BoxCollider* wall = StaticBox("wall", Vec3(3, 0, 0), Vec3(1, 4, 4));
    auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();
    Rigidbody* mover = BodyBox("mover", Vec3(0), Vec3(1));
    auto* moverLog = mover->gameObject()->AddComponent<ContactLog>();
    Rigidbody* idle = BodyBox("idle", Vec3(0, 0, 5), Vec3(1));
    auto* idleLog = idle->gameObject()->AddComponent<ContactLog>();
    // The rammer's front is at x = -2.5 and the idle box's back at -0.5, so they meet after 2 m,
    // the same gap as between the mover and the wall.
    Rigidbody* rammer = BodyBox("rammer", Vec3(-3, 0, 5), Vec3(1));
    rammer->SetVelocity(Vec3(5, 0, 0));
    mover->SetVelocity(Vec3(5, 0, 0));
    Ticks(40);
    ASSERT_EQ(moverLog->enters, 1);
    // The wall's 0 minus the mover's 5 gives -5, and the wall sees the opposite sign. The value is
    // the speed before the impact; by the time the event is read the wall has already stopped the
    // mover.
    ExpectNear(moverLog->lastEnter.relativeVelocity, Vec3(-5, 0, 0), 1e-3f);
    ExpectNear(moverLog->lastEnter.normal, Vec3(-1, 0, 0), 1e-3f);
    ASSERT_EQ(wallLog->enters, 1);
    ExpectNear(wallLog->lastEnter.relativeVelocity, Vec3(5, 0, 0), 1e-3f);
    ASSERT_EQ(idleLog->enters, 1);
    ExpectNear(idleLog->lastEnter.relativeVelocity, Vec3(5, 0, 0), 1e-3f);
    EXPECT_EQ(idleLog->lastEnter.rigidbody, rammer);
    EXPECT_GT(idle->velocity().x, 1.f) << "the rammed body was pushed";
}

TEST_F(ContactTest, TriggersReportWhatPassesButPushNothing) {
    BoxCollider* zone = StaticBox("zone", Vec3(0, 0, 0), Vec3(4, 1, 4));
    zone->SetTrigger(true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = BodySphere("ball", Vec3(0, 2, 0), 0.25f);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    Ticks(60);
    EXPECT_LT(ball->transform()->position().y, -3.f) << "fell straight through";
    EXPECT_EQ(zoneLog->triggerEnters, 1);
    EXPECT_EQ(zoneLog->triggerExits, 1);
    // Trigger events name the collider that entered, where collision events carry a whole
    // Collision.
    EXPECT_EQ(zoneLog->lastTrigger, ball->gameObject()->GetComponent<Collider>());
    EXPECT_EQ(ballLog->triggerEnters, 1);
    EXPECT_EQ(ballLog->triggerExits, 1);
    EXPECT_EQ(ballLog->lastTrigger, zone);
    // Both counters can only grow, so a sum of 0 means that neither side got a solid contact.
    EXPECT_EQ(zoneLog->enters + ballLog->enters, 0);
}

TEST_F(ContactTest, TheTriggerFlagSwitchesAtRunTime) {
    BoxCollider* ground = Ground();
    Rigidbody* box = BodyBox("box", Vec3(0, 1, 0), Vec3(1));
    auto* log = box->gameObject()->AddComponent<ContactLog>();
    Ticks(100);
    ASSERT_EQ(log->enters, 1);
    ground->SetTrigger(true);
    // The flag change is followed up by the next tick, unlike switching the object off, which ends
    // the contact during the call.
    Ticks(1);
    EXPECT_EQ(log->exits, 1) << "the solid contact ends when the ground turns into a trigger";
    Ticks(60);
    EXPECT_EQ(log->triggerEnters, 1);
    EXPECT_LT(box->transform()->position().y, -1.f);
    // The box has to be above the ground and at rest again before the ground turns solid, or it
    // would start below the surface and with its falling speed.
    box->transform()->SetPosition(Vec3(0, 1, 0));
    box->SetVelocity(Vec3(0));
    ground->SetTrigger(false);
    Ticks(100);
    EXPECT_EQ(log->enters, 2);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, SwitchingAColliderOffEndsItsContactsAtOnce) {
    BoxCollider* ground = Ground();
    Rigidbody* box = BodyBox("box", Vec3(0, 1, 0), Vec3(1));
    auto* log = box->gameObject()->AddComponent<ContactLog>();
    Ticks(100);
    ASSERT_EQ(log->enters, 1);
    ground->gameObject()->SetActive(false);
    // No tick has run since SetActive, so the exit was sent from inside that call.
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(log->lastExit.collider, ground);
    Ticks(20);
    // The steps that follow must not report the same ending a second time.
    EXPECT_EQ(log->exits, 1);
    EXPECT_LT(box->transform()->position().y, 0.f);
}

TEST_F(ContactTest, LayersTheMatrixSeparatesPassThroughEachOther) {
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, 12)) << "project.json keeps projectiles apart";
    Ground(10);
    Rigidbody* box = BodyBox("box", Vec3(0, 1, 0), Vec3(1), 1, 9);
    // Set while the box is still in the air, so no contact ever begins. The call with false below
    // lets the two layers collide again.
    Physics::IgnoreLayerCollision(9, 10);
    Ticks(50);
    EXPECT_LT(box->transform()->position().y, 0.f);
    Physics::IgnoreLayerCollision(9, 10, false);
    box->transform()->SetPosition(Vec3(0, 1, 0));
    box->SetVelocity(Vec3(0));
    Ticks(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, MatrixChangesReachPairsThatAreAlreadyOverlapping) {
    Physics::SetGravity(Vec3(0));
    BoxCollider* zone = StaticBox("zone", Vec3(0), Vec3(4), 13);
    zone->SetTrigger(true);
    auto* log = zone->gameObject()->AddComponent<ContactLog>();
    BodySphere("ball", Vec3(0), 0.5f, 1, 9); // at rest inside the zone
    Ticks(5);
    ASSERT_EQ(log->triggerEnters, 1);
    // Ball and zone stay where they are through the whole test, so both the exit and the second
    // enter can come only from the matrix change.
    Physics::IgnoreLayerCollision(9, 13);
    Ticks(5);
    EXPECT_EQ(log->triggerExits, 1);
    Physics::IgnoreLayerCollision(9, 13, false);
    Ticks(5);
    EXPECT_EQ(log->triggerEnters, 2) << "found again although nothing moved";
}

TEST_F(ContactTest, SwitchingABodyBetweenKinematicAndDynamicKeepsItsContacts) {
    Physics::SetGravity(Vec3(0));
    Rigidbody* prop = BodyBox("prop", Vec3(2, 0, 0), Vec3(1));
    // A kinematic prop is not pushed by the truck, so the contact begins against a body that
    // stands still: 0 minus 2 gives the relative velocity of -2.
    prop->SetKinematic(true);
    Rigidbody* truck = BodyBox("truck", Vec3(0), Vec3(1), 50);
    auto* log = truck->gameObject()->AddComponent<ContactLog>();
    truck->SetVelocity(Vec3(2, 0, 0));
    Ticks(30);
    ASSERT_EQ(log->enters, 1);
    EXPECT_EQ(log->lastEnter.rigidbody, prop);
    ExpectNear(log->lastEnter.relativeVelocity, Vec3(-2, 0, 0), 1e-3f);
    // The truck gets a new slow push towards the prop, so the two stay in touch while the prop
    // changes its kind.
    truck->SetVelocity(Vec3(0.5f, 0, 0));
    prop->SetKinematic(false);
    Ticks(2);
    // Changing the kind of body must not look like parting and meeting again.
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->exits, 0);
    EXPECT_GT(prop->velocity().x, 0.f) << "dynamic now: pushed along";
}

TEST_F(ContactTest, ABrokenCollisionEntryIsReportedAndTheRestApplies) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "ih-collision-matrix-test.json").string();
    {
        std::ofstream f(path);
        // A layer's number is its place in the list, so A is 1 and B is 2. Of the three entries
        // the first is good, the second names an unknown layer and the third is not a pair, which
        // gives the two errors counted below.
        f << R"({"layers": ["Default", "A", "B"], "collision": {"ignore": [["A", "B"], ["A", "Nope"], 7]}})";
    }
    // The capture is emptied so that only messages from this load are counted.
    Debug::ClearCapture();
    EXPECT_TRUE(Physics::LoadCollisionMatrix(path));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(1, 2));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 1));
    int errors = 0;
    for (auto& e : Debug::captured())
        errors += e.level == LogLevel::Error;
    EXPECT_EQ(errors, 2);
    {
        std::ofstream f(path);
        // Here "collision" is a list and not an object, so the whole load fails, and the A/B rule
        // from the first file is gone as well.
        f << R"({"collision": [1, 2]})";
    }
    EXPECT_FALSE(Physics::LoadCollisionMatrix(path));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2)) << "a malformed key leaves everything colliding";
    std::filesystem::remove(path);
    // Puts the project's own matrix back for whatever runs next in this process.
    EXPECT_TRUE(Physics::LoadCollisionMatrix("assets/project.json"));
}

// Layers in these files: Default 0, A 1, B 2.
TEST_F(ContactTest, AnOnlyListLeavesALayerCollidingWithTheListedLayersAlone) {
    struct Pair {
        int a, b;
        bool collide;
    };
    struct Case {
        const char* collision;
        bool loads;
        int errors;
        std::vector<Pair> expect;
    };
    // In the first case A lists only B, so A meets neither itself nor Default nor the unnamed
    // layer 20, while pairs without A are untouched. An empty list separates A from everything. In
    // the third, A's whole entry is dropped for its unknown name, so A meets Default again, but
    // B's list still shuts A out. In the fourth, an unknown key and a value that is not a list
    // give two errors and no rule. The fifth combines both kinds of rule, and in the last "only"
    // itself has the wrong type, so the load fails.
    const Case cases[] = {
        {R"({"only": {"A": ["B"]}})",
         true,
         0,
         {{1, 2, true}, {1, 1, false}, {1, 0, false}, {1, 20, false}, {2, 2, true}, {0, 2, true}}},
        {R"({"only": {"A": []}})", true, 0, {{1, 1, false}, {1, 2, false}, {1, 0, false}, {0, 2, true}}},
        // A broken entry is skipped; the other still applies, and either side's list can separate a pair.
        {R"({"only": {"A": ["B", "Nope"], "B": ["B"]}})",
         true,
         1,
         {{1, 0, true}, {1, 2, false}, {2, 0, false}, {2, 2, true}}},
        {R"({"only": {"Nope": ["A"], "B": "A"}})", true, 2, {{1, 2, true}, {0, 0, true}}},
        {R"({"ignore": [["B", "B"]], "only": {"A": ["B"]}})",
         true,
         0,
         {{2, 2, false}, {1, 2, true}, {0, 2, true}, {0, 1, false}}},
        {R"({"only": ["A"]})", false, 1, {{1, 0, true}, {1, 2, true}}},
    };
    const std::string path =
        (std::filesystem::temp_directory_path() / "ih-collision-only-test.json").string();
    for (const Case& c : cases) {
        {
            std::ofstream f(path);
            f << R"({"layers": ["Default", "A", "B"], "collision": )" << c.collision << "}";
        }
        Debug::ClearCapture();
        EXPECT_EQ(Physics::LoadCollisionMatrix(path), c.loads) << c.collision;
        int errors = 0;
        for (auto& e : Debug::captured())
            errors += e.level == LogLevel::Error;
        EXPECT_EQ(errors, c.errors) << c.collision;
        for (const Pair& p : c.expect) {
            // The getter answers whether a pair is ignored, so it is negated to compare with
            // collide. Both orders are asked because a rule written for one layer has to hold from
            // the other side too.
            EXPECT_EQ(!Physics::GetIgnoreLayerCollision(p.a, p.b), p.collide)
                << c.collision << " " << p.a << "/" << p.b;
            EXPECT_EQ(!Physics::GetIgnoreLayerCollision(p.b, p.a), p.collide) << c.collision << " symmetric";
        }
    }
    std::filesystem::remove(path);
    EXPECT_TRUE(Physics::LoadCollisionMatrix("assets/project.json"));
}

TEST_F(ContactTest, AnOnlyListStopsTriggerReportsFromOtherLayers) {
    Physics::SetGravity(Vec3(0));
    BoxCollider* zone = StaticBox("zone", Vec3(0), Vec3(4), 13);
    zone->SetTrigger(true);
    auto* log = zone->gameObject()->AddComponent<ContactLog>();
    // Both balls lie fully inside the zone, which reaches from -2 to 2, and do not touch each
    // other. They differ only in layer, 9 against 11, so the layer alone explains why one is
    // reported.
    Rigidbody* kept = BodySphere("kept", Vec3(-1, 0, 0), 0.5f, 1, 9);
    BodySphere("other", Vec3(1, 0, 0), 0.5f, 1, 11);
    const std::string path =
        (std::filesystem::temp_directory_path() / "ih-collision-only-zone.json").string();
    {
        std::ofstream f(path);
        // Counting places from 0, P is layer 9, E is 11 and T is 13, the numbers used for the two
        // balls and the zone.
        f << R"({"layers": ["Default", "", "", "", "", "", "", "", "", "P", "", "E", "", "T"],)"
          << R"( "collision": {"only": {"T": ["P"]}}})";
    }
    // Loaded before the first tick, so the second ball never enters and there is no exit to
    // account for.
    ASSERT_TRUE(Physics::LoadCollisionMatrix(path));
    Ticks(5);
    EXPECT_EQ(log->triggerEnters, 1);
    EXPECT_EQ(log->lastTrigger, kept->gameObject()->GetComponent<Collider>());
    std::filesystem::remove(path);
    EXPECT_TRUE(Physics::LoadCollisionMatrix("assets/project.json"));
}

} // namespace
} // namespace ih::test
