#include "TestWorld.h"

#include "engine/core/GameObject.h"

namespace ih {
namespace {

using TransformTest = test::TestWorld;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, EulerAnglesFollowZThenXThenY) {
    // Yaw 90 turns forward to the right; pitch 90 turns it down; roll leaves forward alone.
    ExpectNear(Math::Euler(0, 90, 0) * Math::kForward, Math::kRight);
    ExpectNear(Math::Euler(90, 0, 0) * Math::kForward, -Math::kUp);
    ExpectNear(Math::Euler(0, 0, 90) * Math::kForward, Math::kForward);
    ExpectNear(Math::Euler(0, 0, 90) * Math::kRight, Math::kUp);
    // The order matters: pitch is applied in the yawed frame.
    ExpectNear(Math::Euler(90, 90, 0) * Math::kForward, -Math::kUp);
    ExpectNear(Math::Euler(0, 90, 90) * Math::kUp, Math::kForward);
}

TEST_F(TransformTest, EulerAnglesRoundTripInto0To360) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 5, 270}, {-30, -45, -60}, {80, 190, 0}};
    for (Vec3 e : cases) {
        Vec3 back = Math::EulerAngles(Math::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        EXPECT_LT(Math::Angle(Math::Euler(back), Math::Euler(e)), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetEulerAngles({0, 90, 0});
    GameObject* c = GameObject::Create("c");
    c->transform()->SetPosition({10, 0, 5});

    c->transform()->SetParent(p->transform(), true);
    ExpectNear(c->transform()->position(), {10, 0, 5});
    ExpectNear(c->transform()->localPosition(), {-5, 0, 0}); // 5 m ahead of p is p's left

    c->transform()->SetParent(nullptr, true);
    c->transform()->SetParent(p->transform(), false);
    ExpectNear(c->transform()->localPosition(), {10, 0, 5});
    ExpectNear(c->transform()->position(), {15, 0, -10});
}

TEST_F(TransformTest, PointAndDirectionConversionsInvert) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({1, 2, 3});
    p->transform()->SetEulerAngles({15, 40, 70});
    p->transform()->SetLocalScale({2, 2, 2});
    Transform* t = p->transform();
    Vec3 local{0.5f, -1, 4};
    ExpectNear(t->InverseTransformPoint(t->TransformPoint(local)), local);
    ExpectNear(t->InverseTransformDirection(t->TransformDirection(local)), local);
    ExpectNear(t->TransformDirection(Math::kForward), t->forward());
    EXPECT_NEAR(glm::length(t->TransformDirection(local)), glm::length(local), 1e-4f) << "no scale";
    EXPECT_NEAR(glm::length(t->TransformVector(local)), 2 * glm::length(local), 1e-3f) << "with scale";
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
    ExpectNear(c->transform()->position(), {-2, 5, 0});
}

void ExpectSameMatrix(const Mat4& a, const Mat4& b, const char* what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << what << " [" << c << "][" << r << "]";
}

// World poses are kept between changes; after any kind of change, read at any depth, they must be
// what a chain built afresh from the same local poses gives.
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

    struct Step {
        const char* what;
        void (*apply)(Transform& r, Transform& m, Transform& l);
    };
    const Step steps[] = {
        {"root moves",
         [](Transform& r, Transform&, Transform&) {
             r.SetPosition({3, 0, 7});
         }},
        {"root turns",
         [](Transform& r, Transform&, Transform&) {
             r.SetEulerAngles({0, 30, 0});
         }},
        {"root written silently twice",
         [](Transform& r, Transform&, Transform&) {
             r.SetWorldPoseSilently({1, 2, 3}, Math::Euler(5, 0, 0));
             r.SetWorldPoseSilently({4, 2, 3}, Math::Euler(5, 10, 0));
         }},
        {"mid local position",
         [](Transform&, Transform& m, Transform&) {
             m.SetLocalPosition({1, 1, 1});
         }},
        {"mid local rotation",
         [](Transform&, Transform& m, Transform&) { m.SetLocalRotation(Math::Euler(0, 0, 45)); }},
        {"mid local scale",
         [](Transform&, Transform& m, Transform&) {
             m.SetLocalScale({2, 1, 2});
         }},
        {"mid world pose, twice under the same root",
         [](Transform& r, Transform& m, Transform&) {
             (void)r.InverseTransformPoint({0, 0, 0});
             m.SetPosition({-2, 0, 9});
             m.SetPosition({-2, 1, 9});
             ExpectNear(m.position(), {-2, 1, 9});
         }},
        {"leaf silently, then root moves",
         [](Transform& r, Transform&, Transform& l) {
             l.SetWorldPoseSilently({0, 0, 1}, Quat(1, 0, 0, 0));
             r.SetPosition({0, 3, 0});
         }},
        {"leaf re-parented to root keeping its pose",
         [](Transform& r, Transform&, Transform& l) { l.SetParent(&r, true); }},
        {"leaf back under mid keeping its local pose",
         [](Transform&, Transform& m, Transform& l) { l.SetParent(&m, false); }},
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
    int round = 0;
    for (const Step& step : steps)
        for (const Read& before : reads) {
            SCOPED_TRACE(std::string(step.what) + ", read before: " + before.what);
            // Alternate which level was read, so that a fresh parent under a stale child and the other
            // way round both come up.
            before.read(++round % 2 ? *l : *m);
            step.apply(*r, *m, *l);
            for (bool leafFirst : {true, false}) {
                GameObject* fr = GameObject::Create("fresh root");
                GameObject* fm = GameObject::Create("fresh mid");
                GameObject* fl = GameObject::Create("fresh leaf");
                fm->transform()->SetParent(fr->transform(), false);
                fl->transform()->SetParent(l->parent() == r ? fr->transform() : fm->transform(), false);
                for (auto [fresh, kept] : {std::pair{fr, r}, std::pair{fm, m}, std::pair{fl, l}}) {
                    fresh->transform()->SetLocalPosition(kept->localPosition());
                    fresh->transform()->SetLocalRotation(kept->localRotation());
                    fresh->transform()->SetLocalScale(kept->localScale());
                }
                if (leafFirst) {
                    ExpectSameMatrix(l->localToWorldMatrix(), fl->transform()->localToWorldMatrix(),
                                     step.what);
                    ExpectSameMatrix(m->localToWorldMatrix(), fm->transform()->localToWorldMatrix(),
                                     step.what);
                } else {
                    ExpectSameMatrix(m->localToWorldMatrix(), fm->transform()->localToWorldMatrix(),
                                     step.what);
                    ExpectSameMatrix(l->localToWorldMatrix(), fl->transform()->localToWorldMatrix(),
                                     step.what);
                }
                ExpectNear(l->position(), fl->transform()->position(), 1e-5f);
                const Vec3 probe{1, -2, 3};
                ExpectNear(m->InverseTransformPoint(probe), fm->transform()->InverseTransformPoint(probe));
                ExpectNear(l->InverseTransformPoint(probe), fl->transform()->InverseTransformPoint(probe));
                EXPECT_LT(Math::Angle(l->rotation(), fl->transform()->rotation()), 0.01f) << step.what;
            }
            // What was kept must be exactly what working it out again from the same local poses gives.
            const Quat keptRotation = l->rotation();
            const Vec3 keptPosition = l->position();
            const Mat4 keptMatrix = l->localToWorldMatrix();
            r->SetLocalPosition(r->localPosition());
            EXPECT_EQ(l->position(), keptPosition);
            EXPECT_EQ(l->rotation(), keptRotation);
            EXPECT_EQ(l->localToWorldMatrix(), keptMatrix);
        }
}

TEST_F(TransformTest, NonUnitRotationIsNormalised) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetRotation(Quat(2, 0, 2, 0));
    EXPECT_NEAR(glm::length(p->transform()->rotation()), 1.f, 1e-5f);
    ExpectNear(p->transform()->forward(), Math::kRight);
}

TEST_F(TransformTest, ChildrenKeepOrderAndFindWalksPaths) {
    GameObject* root = GameObject::Create("root");
    for (const char* n : {"w0", "w1", "w2"})
        GameObject::Create(n)->transform()->SetParent(root->transform());
    GameObject* deep = GameObject::Create("deep");
    deep->transform()->SetParent(root->transform()->GetChild(1));
    EXPECT_EQ(root->transform()->childCount(), 3);
    EXPECT_EQ(root->transform()->GetChild(2)->gameObject()->name(), "w2");
    EXPECT_EQ(root->transform()->Find("w1/deep"), deep->transform());
    EXPECT_EQ(root->transform()->Find("w1/none"), nullptr);
    root->transform()->GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name(), "w2");
    EXPECT_EQ(deep->transform()->GetSiblingIndex(), 0);
}

} // namespace
} // namespace ih
