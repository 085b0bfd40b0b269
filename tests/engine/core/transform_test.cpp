/*
 * Checks the maths of transforms and the bookkeeping behind it: Euler order, re-parenting,
 * conversions between local and world space, kept world poses, change listeners and child order.
 * The two long tests run tables of steps on one small tree, each step starting from what the last
 * one left, so the order of the entries matters. Expected poses are worked out again from local
 * values up the parent chain, and expected listener calls are written beside each step. Positions
 * and matrices are mostly compared within a small tolerance, rotations by the angle between them.
 */
#include "TestWorld.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ih {
namespace {

using TransformTest = test::TestWorld;

// The tolerance applies to each axis on its own, not to the distance between the points.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, EulerAnglesFollowZThenXThenY) {
    // Yaw 90 turns forward to the right; pitch 90 turns it down; roll leaves forward alone.
    ExpectNear(Math::Euler(0, 90, 0) * Math::kForward, Math::kRight);
    // A positive pitch tips forward downwards, so the result is minus up.
    ExpectNear(Math::Euler(90, 0, 0) * Math::kForward, -Math::kUp);
    ExpectNear(Math::Euler(0, 0, 90) * Math::kForward, Math::kForward);
    ExpectNear(Math::Euler(0, 0, 90) * Math::kRight, Math::kUp);
    // The order matters: pitch is applied in the yawed frame.
    ExpectNear(Math::Euler(90, 90, 0) * Math::kForward, -Math::kUp);
    // Roll comes first and takes up to the left, then yaw 90 takes left to forward. The other way
    // round, yaw would leave up alone and the result would be left.
    ExpectNear(Math::Euler(0, 90, 90) * Math::kUp, Math::kForward);
}

TEST_F(TransformTest, EulerAnglesRoundTripInto0To360) {
    // The cases mix negative angles with ones near a full turn; -30, for example, may not come
    // back as -30, since results must lie from 0 up to but not including 360.
    const Vec3 cases[] = {{10, 20, 30}, {350, 5, 270}, {-30, -45, -60}, {80, 190, 0}};
    for (Vec3 e : cases) {
        Vec3 back = Math::EulerAngles(Math::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        // Compares the rotations, not the three numbers, because different angles can describe the
        // same turn.
        EXPECT_LT(Math::Angle(Math::Euler(back), Math::Euler(e)), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    // Yaw 90 makes p's forward the world's +x and its right the world's -z; the numbers below
    // follow from that.
    p->transform()->SetEulerAngles({0, 90, 0});
    GameObject* c = GameObject::Create("c");
    c->transform()->SetPosition({10, 0, 5});

    c->transform()->SetParent(p->transform(), true);
    ExpectNear(c->transform()->position(), {10, 0, 5});
    ExpectNear(c->transform()->localPosition(), {-5, 0, 0}); // 5 m ahead of p is p's left

    c->transform()->SetParent(nullptr, true);
    // With false the local numbers are kept, so c's former world position (10, 0, 5) now counts
    // from p.
    c->transform()->SetParent(p->transform(), false);
    ExpectNear(c->transform()->localPosition(), {10, 0, 5});
    // 5 along p's forward adds to x, 10 + 5 = 15, and 10 along p's right gives z = -10.
    ExpectNear(c->transform()->position(), {15, 0, -10});
}

TEST_F(TransformTest, PointAndDirectionConversionsInvert) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({1, 2, 3});
    p->transform()->SetEulerAngles({15, 40, 70});
    // A scale of 2 on each axis tells the conversions apart: directions ignore it and vectors are
    // stretched by it.
    p->transform()->SetLocalScale({2, 2, 2});
    Transform* t = p->transform();
    Vec3 local{0.5f, -1, 4};
    ExpectNear(t->InverseTransformPoint(t->TransformPoint(local)), local);
    ExpectNear(t->InverseTransformDirection(t->TransformDirection(local)), local);
    ExpectNear(t->TransformDirection(Math::kForward), t->forward());
    EXPECT_NEAR(glm::length(t->TransformDirection(local)), glm::length(local), 1e-4f) << "no scale";
    EXPECT_NEAR(glm::length(t->TransformVector(local)), 2 * glm::length(local), 1e-3f) << "with scale";
    // Pins down the orientation of the axes: right cross up must give forward, not backward.
    ExpectNear(Math::Cross(t->right(), t->up()), t->forward());
}

TEST_F(TransformTest, ChildWorldPoseFollowsParentMoves) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(p->transform(), false);
    c->transform()->SetLocalPosition({0, 0, 2});
    p->transform()->SetPosition({0, 5, 0});
    ExpectNear(c->transform()->position(), {0, 5, 2});
    p->transform()->SetEulerAngles({0, -90, 0});
    // Yaw -90 turns the child's offset of 2 along z to -2 along x, on top of p's position (0, 5,
    // 0).
    ExpectNear(c->transform()->position(), {-2, 5, 0});
}

// The first index is the column and the second the row, as in glm, so a failure message names them
// in that order.
void ExpectSameMatrix(const Mat4& a, const Mat4& b, const char* what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << what << " [" << c << "][" << r << "]";
}

// A world pose worked out from the local poses up the chain alone, without any kept value.
struct WorldPose {
    Mat4 matrix;
    // Kept apart from the matrix, because a matrix that also holds scale does not give back a
    // rotation directly.
    Quat rotation;
};
// Climbs to the root by recursion and multiplies on the way back, so it asks the transforms for
// local values and parents but for no world value.
WorldPose FromLocalPoses(const Transform& t) {
    // Scale is applied first, then rotation, then translation; another order would scale or turn
    // the offset itself.
    const Mat4 local = glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                       glm::scale(Mat4(1), t.localScale());
    if (!t.parent()) return {local, t.localRotation()};
    const WorldPose p = FromLocalPoses(*t.parent());
    // Normalised so that rounding does not build up along the chain.
    return {p.matrix * local, glm::normalize(p.rotation * t.localRotation())};
}

// World poses are kept between changes; after any kind of change, read at any depth, they must be
// what the local poses up the chain give.
TEST_F(TransformTest, KeptWorldPosesMatchAFreshChainAfterEveryKindOfChange) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid");
    GameObject* leaf = GameObject::Create("leaf");
    mid->transform()->SetParent(root->transform(), false);
    leaf->transform()->SetParent(mid->transform(), false);
    mid->transform()->SetLocalPosition({0, 1, 2});
    leaf->transform()->SetLocalPosition({0.5f, 0, -1});
    Transform* r = root->transform();
    Transform* m = mid->transform();
    Transform* l = leaf->transform();

    // Each step changes the pose by `k`, new in every round, so that a kept value left over from
    // an earlier round cannot pass for a fresh one.
    struct Step {
        const char* what;
        // Plain function pointers, so the lambdas capture nothing and reach the tree through their
        // arguments alone.
        void (*apply)(Transform& r, Transform& m, Transform& l, float k);
    };
    const Step steps[] = {
        {"root moves",
         [](Transform& r, Transform&, Transform&, float k) {
             r.SetPosition({3, k, 7});
         }},
        {"root turns",
         [](Transform& r, Transform&, Transform&, float k) {
             r.SetEulerAngles({0, 30 + k, 0});
         }},
        {"root written silently twice",
         [](Transform& r, Transform&, Transform&, float k) {
             // No read comes between the two writes, so the second meets children the first has
             // already left stale.
             r.SetWorldPoseSilently({1, 2, 3}, Math::Euler(5, k, 0));
             r.SetWorldPoseSilently({4, 2, k}, Math::Euler(5, 10 + k, 0));
         }},
        {"mid local position",
         [](Transform&, Transform& m, Transform&, float k) {
             m.SetLocalPosition({1, k, 1});
         }},
        {"mid local rotation", [](Transform&, Transform& m, Transform&,
                                  float k) { m.SetLocalRotation(Math::Euler(0, 0, 45 + k)); }},
        {"mid local scale",
         [](Transform&, Transform& m, Transform&, float k) {
             // Mid keeps this scale in the later steps, ending at (2, 4, 2) after round 30, so
             // they also run below a parent scaled differently by axis.
             m.SetLocalScale({2, 1 + 0.1f * k, 2});
         }},
        {"mid world pose, twice under the same root",
         [](Transform& r, Transform& m, Transform&, float k) {
             (void)r.InverseTransformPoint({0, 0, 0});
             // The read above brings the root's inverse up to date first. Both writes then turn a
             // world position into a local one under an unmoved parent, and the second must
             // replace the first completely.
             m.SetPosition({-2, 0, 9});
             m.SetPosition({-2, k, 9});
             ExpectNear(m.position(), {-2, k, 9});
         }},
        {"mid turned in the world",
         [](Transform&, Transform& m, Transform&, float k) {
             m.SetEulerAngles({k, 0, 0});
         }},
        {"leaf silently, then root moves",
         [](Transform& r, Transform&, Transform& l, float k) {
             // The leaf's world pose is written directly, and the root's move right after must
             // still carry the leaf along.
             l.SetWorldPoseSilently({0, 0, 1}, Math::Euler(0, k, 0));
             r.SetPosition({0, 3, k});
         }},
        {"leaf re-parented to root keeping its pose, then root turns",
         [](Transform& r, Transform&, Transform& l, float k) {
             // In the first of the five rounds this takes the leaf from mid to the root; in the
             // others it is already there. Turning the root must then move it through its new
             // parent.
             l.SetParent(&r, true);
             r.SetEulerAngles({0, k, 0});
         }},
        {"leaf back under mid keeping its local pose, then mid moves",
         [](Transform&, Transform& m, Transform& l, float k) {
             // The leaf keeps its local numbers, so its world pose changes with the parent, and
             // mid's move changes it again.
             l.SetParent(&m, false);
             m.SetLocalPosition({k, 0, 0});
         }},
    };
    // Rotation, position and matrix are each brought up to date on their own, so what was read
    // before a change decides which parts are fresh when it comes: every mix is tried.
    struct Read {
        const char* what;
        void (*read)(const Transform& t);
    };
    const Read reads[] = {
        {"nothing", [](const Transform&) {}},
        {"rotation", [](const Transform& t) { (void)t.rotation(); }},
        {"position", [](const Transform& t) { (void)t.position(); }},
        {"matrix", [](const Transform& t) { (void)t.localToWorldMatrix(); }},
        {"inverse",
         [](const Transform& t) {
             (void)t.InverseTransformPoint({0, 0, 0});
         }},
    };
    // Runs from 1 to 55, for 11 steps with 5 ways of reading. It supplies k and also picks the
    // level read beforehand and the first read afterwards.
    int round = 0;
    for (const Step& step : steps)
        for (const Read& before : reads) {
            SCOPED_TRACE(std::string(step.what) + ", read before: " + before.what);
            // Alternate which level was read, so that a fresh parent under a stale child and the other
            // way round both come up (with four ways of reading afterwards below, every pairing).
            r->SetLocalPosition(r->localPosition()); // everything stale, nothing moved
            // Odd rounds read the leaf and even ones mid. The count goes up here, before the step
            // runs, so the step and the switch below see the same number.
            before.read(++round % 2 ? *l : *m);
            step.apply(*r, *m, *l, float(round));
            // Only the first read after the change meets what the change left stale, so the first
            // read differs from round to round: the leaf's matrix, the mid's, the leaf's position,
            // the leaf's rotation.
            const WorldPose el = FromLocalPoses(*l), em = FromLocalPoses(*m);
            // The expected poses were built from local values, so working them out did not read
            // any world value and this is still the first such read.
            switch (round % 4) {
            case 0:
                ExpectSameMatrix(l->localToWorldMatrix(), el.matrix, step.what);
                break;
            case 1:
                ExpectSameMatrix(m->localToWorldMatrix(), em.matrix, step.what);
                break;
            case 2:
                ExpectNear(l->position(), Vec3(el.matrix[3]), 1e-5f);
                break;
            case 3:
                EXPECT_LT(Math::Angle(l->rotation(), el.rotation), 0.01f);
                break;
            }
            // Whatever was read first, each part of both poses is now checked, including the ones
            // that read did not ask for.
            ExpectSameMatrix(l->localToWorldMatrix(), el.matrix, step.what);
            ExpectSameMatrix(m->localToWorldMatrix(), em.matrix, step.what);
            ExpectNear(l->position(), Vec3(el.matrix[3]), 1e-5f);
            ExpectNear(m->position(), Vec3(em.matrix[3]), 1e-5f);
            EXPECT_LT(Math::Angle(l->rotation(), el.rotation), 0.01f);
            EXPECT_LT(Math::Angle(m->rotation(), em.rotation), 0.01f);
            const Vec3 probe{1, -2, 3};
            // Checks the inverse as well, against one computed afresh from the expected matrix and
            // at the wider default tolerance.
            ExpectNear(m->InverseTransformPoint(probe), Vec3(glm::inverse(em.matrix) * Vec4(probe, 1)));
            ExpectNear(l->InverseTransformPoint(probe), Vec3(glm::inverse(el.matrix) * Vec4(probe, 1)));
            // What was kept must be exactly what working it out again from the same local poses gives.
            const Quat keptRotation = l->rotation();
            // Copies of the values, so that the recalculation below cannot change what they are
            // compared with.
            const Vec3 keptPosition = l->position();
            const Mat4 keptMatrix = l->localToWorldMatrix();
            // Writes back the position it already has: nothing moves, but the poses below count as
            // stale and the next reads work them out again. The comparisons are exact, with no
            // tolerance.
            r->SetLocalPosition(r->localPosition());
            EXPECT_EQ(l->position(), keptPosition);
            EXPECT_EQ(l->rotation(), keptRotation);
            EXPECT_EQ(l->localToWorldMatrix(), keptMatrix);
        }
}

/// Counts the pose changes it is told of.
class PoseListener final : public Component {
    IH_COMPONENT(PoseListener)
public:
    int told = 0;
    // Called for changes once the component has been set as a transform's change listener; the
    // test does that itself after adding it.
    void OnTransformChanged() override { ++told; }
};

// Changes nobody below listens to stop early; every listener must still hear every change above
// it, whatever the shape of the tree has become since it started listening.
TEST_F(TransformTest, ListenersHearEveryChangeAboveThemAfterEveryKindOfRegrouping) {
    // The objects the steps share and alter. A step that destroys one must also clear its pointer,
    // since the loop below tests leaf for null.
    struct Tree {
        GameObject *root, *mid, *leaf, *other;
        PoseListener *onLeaf, *onOther;
    };
    struct Step {
        const char* what;
        // Each step works on the tree as the step before it left it, so moving or dropping an
        // entry changes the counts expected of later ones.
        void (*apply)(Tree& t);
        int leafTold, otherTold; // what each listener hears from the step
    };
    const Step steps[] = {
        {"root moves",
         [](Tree& t) {
             t.root->transform()->SetPosition({1, 0, 0});
         },
         1, 0},
        {"root moves again, its subtree already stale",
         [](Tree& t) {
             // Nothing has read a pose since the last move, so the subtree is still stale; the
             // listener must hear of this change all the same.
             t.root->transform()->SetPosition({2, 0, 0});
         },
         1, 0},
        {"mid turns twice",
         [](Tree& t) {
             // Two changes with no read between them are told twice, not merged into one.
             t.mid->transform()->SetLocalRotation(Math::Euler(0, 10, 0));
             t.mid->transform()->SetLocalRotation(Math::Euler(0, 20, 0));
         },
         2, 0},
        {"other moves under nobody's listener",
         [](Tree& t) {
             t.other->transform()->SetPosition({0, 0, 5});
         },
         0, 1},
        {"leaf stops listening",
         [](Tree& t) {
             // A null listener ends the reports, so the root's move that follows is heard by
             // nobody.
             t.leaf->transform()->SetChangeListener(nullptr);
             t.root->transform()->SetPosition({3, 0, 0});
         },
         0, 0},
        {"other, listening, joins mid, where nobody listens",
         [](Tree& t) {
             // This move goes unheard, as other is not under the root yet. Joining mid is one
             // change for other and the root's next move the second, which makes 2.
             t.root->transform()->SetPosition({4, 0, 0});
             t.other->transform()->SetParent(t.mid->transform());
             t.root->transform()->SetPosition({5, 0, 0});
         },
         0, 2},
        {"leaf listens again while stale",
         [](Tree& t) {
             // Leaf is not listening yet, so this move counts for other alone. The move after leaf
             // is set again counts for both: 1 for leaf, 2 for other.
             t.root->transform()->SetPosition({6, 0, 0});
             t.leaf->transform()->SetChangeListener(t.onLeaf);
             t.root->transform()->SetPosition({7, 0, 0});
         },
         1, 2},
        {"mid leaves root, keeping its listeners",
         [](Tree& t) {
             // Leaving the root is one change for both listeners and mid's own move the second.
             // The root's move in between must not reach them, as they no longer hang below it.
             t.mid->transform()->SetParent(nullptr);
             t.root->transform()->SetPosition({8, 0, 0});
             t.mid->transform()->SetPosition({0, 1, 0});
         },
         2, 2},
        {"leaf destroyed; other still hears mid",
         [](Tree& t) {
             GameObject::DestroyImmediate(t.leaf);
             // The listener went with its object; the cleared pointer keeps the loop below from
             // reading its count.
             t.leaf = nullptr;
             t.mid->transform()->SetPosition({0, 2, 0});
         },
         0, 1},
    };
    Tree t;
    t.root = GameObject::Create("root");
    t.mid = GameObject::Create("mid");
    t.leaf = GameObject::Create("leaf");
    t.other = GameObject::Create("other");
    t.mid->transform()->SetParent(t.root->transform(), false);
    t.leaf->transform()->SetParent(t.mid->transform(), false);
    t.onLeaf = t.leaf->AddComponent<PoseListener>();
    t.onOther = t.other->AddComponent<PoseListener>();
    t.leaf->transform()->SetChangeListener(t.onLeaf);
    t.other->transform()->SetChangeListener(t.onOther);
    for (const Step& step : steps) {
        // The counters are never reset, so each step is judged by the difference, and calls caused
        // by the set-up above do not matter.
        const int leafBefore = t.leaf ? t.onLeaf->told : 0;
        const int otherBefore = t.onOther->told;
        step.apply(t);
        // Asked again after the step, because the last one destroys the leaf between the two
        // readings.
        if (t.leaf) {
            EXPECT_EQ(t.onLeaf->told - leafBefore, step.leafTold) << step.what;
        }
        EXPECT_EQ(t.onOther->told - otherBefore, step.otherTold) << step.what;
    }
}

TEST_F(TransformTest, NonUnitRotationIsNormalised) {
    GameObject* p = GameObject::Create("p");
    // The parts are w, x, y, z, so this is a turn about y of length 2.83. Scaled to length 1 it
    // becomes (0.707, 0, 0.707, 0), which is yaw 90 and takes forward to right.
    p->transform()->SetRotation(Quat(2, 0, 2, 0));
    EXPECT_NEAR(glm::length(p->transform()->rotation()), 1.f, 1e-5f);
    ExpectNear(p->transform()->forward(), Math::kRight);
}

TEST_F(TransformTest, ChildrenKeepOrderAndFindWalksPaths) {
    GameObject* root = GameObject::Create("root");
    // Children are numbered in the order they are attached, which the index checks below rely on.
    for (const char* n : {"w0", "w1", "w2"}) GameObject::Create(n)->transform()->SetParent(root->transform());
    GameObject* deep = GameObject::Create("deep");
    deep->transform()->SetParent(root->transform()->GetChild(1));
    EXPECT_EQ(root->transform()->childCount(), 3);
    EXPECT_EQ(root->transform()->GetChild(2)->gameObject()->name(), "w2");
    EXPECT_EQ(root->transform()->Find("w1/deep"), deep->transform());
    // A path whose last part is missing gives null, not the nearest object found on the way.
    EXPECT_EQ(root->transform()->Find("w1/none"), nullptr);
    // Moves w2 to the front, so the order becomes w2, w0, w1; deep stays child 0 of w1, as an
    // index counts among siblings only.
    root->transform()->GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name(), "w2");
    EXPECT_EQ(deep->transform()->GetSiblingIndex(), 0);
}

} // namespace
} // namespace ih
