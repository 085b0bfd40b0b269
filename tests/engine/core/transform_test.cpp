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

TEST_F(TransformTest, NonUnitRotationIsNormalised) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetRotation(Quat(2, 0, 2, 0));
    EXPECT_NEAR(glm::length(p->transform()->rotation()), 1.f, 1e-5f);
    ExpectNear(p->transform()->forward(), Math::kRight);
}

TEST_F(TransformTest, ChildrenKeepOrderAndFindWalksPaths) {
    GameObject* root = GameObject::Create("root");
    for (const char* n : {"w0", "w1", "w2"}) GameObject::Create(n)->transform()->SetParent(root->transform());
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
