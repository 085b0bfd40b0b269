/*
 * Tests how a launched enemy drives, steers, shoots and retires, mostly by calling one step
 * directly and reading the force, drag or pool sizes it leaves, with no frames run in between. The
 * driving states are shared instances that get the enemy as an argument, so results land partly on
 * the state (boostForce) and partly on the enemy (drag, currentNode). Tables that build an enemy
 * per row put it at the same spot, so the previous one is switched off first. Paths are vectors
 * owned by the test; the enemy works on them through a pointer.
 */
#include "EnemyWorld.h"

#include "engine/core/Random.h"
#include "game/enemies/IdleState.h"
#include "game/enemies/PathFollowState.h"
#include "game/enemies/PlayerFollowState.h"
#include "game/weapons/Gun.h"

#include <algorithm>
#include <vector>

namespace ih::test {
namespace {

class EnemyAi : public EnemyWorld {
protected:
    /// A launched enemy at the origin (wheels on the ground) chasing `target`.
    Enemy* Chaser(Rigidbody* target, const char* templateName = "EnemyLightPathFollow") {
        Enemy* e = MakeEnemy(Vec3(0, 0.3f, 0), templateName);
        e->InjectNewTargetData(target);
        return e;
    }
    static Rigidbody* Body(Enemy* e) { return e->GetComponent<Rigidbody>(); }
    /// A node `ahead` metres in front of the enemy's truck and `side` metres to its right.
    static Node MakeNode(Enemy* e, float side, float ahead) {
        // The offsets go along world x and z, so they mean right and ahead only while the truck
        // faces +z.
        const Vec3 p = e->transform()->position();
        return Node(true, Vec3(p.x + side, p.y, p.z + ahead), 0, 0);
    }
};

TEST_F(EnemyAi, PathFollowThrottleAndBrakeFollowTheGapToTheTarget) {
    struct Case {
        float gap, drag, boost, throttle;
    };
    // 5 m behind a target at 20 m/s: brake |20 − 5| × 0.01, throttle 5 × 20 × 0.0001. 50 m: launch
    // (0.05), boost 2 × 10, throttle 10 + 0.1. Exactly 10 m: the drag stays as it was.
    const Case cases[] = {{5, 0.15f, 0, 0.01f}, {50, 0.05f, 20, 10.1f}, {10, 7.f, 0, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        // The target stands 20 m to the side as well, yet the 5 m row expects the close-range
        // result: the gap counts along z alone.
        Rigidbody* target = MakeTarget(Vec3(20, 0.3f, c.gap), Vec3(0, 0, 20));
        Enemy* e = Chaser(target);
        // A value none of the formulas gives, so the 10 m row can show that the drag was left
        // alone.
        Body(e)->SetDrag(7);
        PathFollowState* state = PathFollowState::Instance();
        EXPECT_NEAR(state->MovingForce(e), c.throttle, 1e-4f);
        EXPECT_NEAR(Body(e)->drag(), c.drag, 1e-5f);
        // Read after MovingForce, which sets it on the shared state; before the call it could
        // still hold the value of the previous row.
        EXPECT_NEAR(state->boostForce, c.boost, 1e-4f);
        e->gameObject()->SetActive(false);
    }
}

TEST_F(EnemyAi, PlayerFollowBrakesNeverBelowZeroDragAndDoesNotBoost) {
    struct Case {
        float targetZ, targetSpeed, drag, throttle;
    };
    // The aim point is 10 m behind the target: a target at 13 m leaves d = 3.
    const Case cases[] = {
        {13, 20, 0.17f, 0},  // (20 − 3) × 0.01
        {13, 0, 0, 0},       // (0 − 3) × 0.01 is negative: no drag at all
        {60, 20, 0.05f, 10}, // d = 50: launch, |50 × 20| × 0.01
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetZ + c.targetSpeed);
        Rigidbody* target = MakeTarget(Vec3(20, 0.3f, c.targetZ), Vec3(0, 0, c.targetSpeed));
        Enemy* e = Chaser(target, "EnemyMediumPlayerFollow");
        Body(e)->SetDrag(7);
        EXPECT_NEAR(PlayerFollowState::Instance()->MovingForce(e), c.throttle, 1e-3f);
        EXPECT_NEAR(Body(e)->drag(), c.drag, 1e-5f);
        e->gameObject()->SetActive(false);
    }
}

TEST_F(EnemyAi, PlayerFollowSteersByPathFarBehindAndAheadButAtTheAimPointInBetween) {
    // The path node lies to the left, the target to the right: the sign shows which one steers.
    struct Case {
        float targetAhead;
        bool byPath;
    };
    // At 30 m the aim point, 10 m behind the target, is 20 m ahead and is still steered at
    // directly; at 40 m it is 30 m ahead and the path takes over, as it does once the target is
    // behind at -5.
    const Case cases[] = {{40, true}, {20, false}, {-5, true}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetAhead);
        Rigidbody* target = MakeTarget(Vec3(8, 0.3f, c.targetAhead));
        Enemy* e = Chaser(target, "EnemyMediumPlayerFollow");
        // At 15 m the node is beyond the longest look-ahead of 10 m, so it stays the current one
        // and its side decides the sign.
        Node node = MakeNode(e, -6, 15);
        std::vector<Node*> path{&node};
        e->ReTracePath(&path);
        const float s = PlayerFollowState::Instance()->SteeringForceOnDistanceBased(e);
        if (c.byPath)
            EXPECT_LT(s, 0);
        else
            EXPECT_GT(s, 0);
        e->gameObject()->SetActive(false);
    }
}

TEST_F(EnemyAi, SideSensorsSteerAwayFromWhatTheySee) {
    Rigidbody* target = MakeTarget(Vec3(30, 0.3f, 0));
    Enemy* e = Chaser(target);
    Transform* sensors = e->sensorsPosition.Get();
    ASSERT_NE(sensors, nullptr);
    // A post 3 m along each ray.
    auto post = [&](float sign) {
        // Repeats the geometry of the sensors: the ray starts sideSensorsOffset to the side and is
        // turned by sensorsAngle, with the sign mirroring both for the left.
        const Vec3 origin = sensors->position() + sign * sensors->right() * e->sideSensorsOffset;
        const Vec3 dir = Math::AngleAxis(sign * e->sensorsAngle, sensors->up()) * sensors->forward();
        GameObject* go = GameObject::Create("Post");
        go->transform()->SetPosition(origin + 3.f * dir);
        go->AddComponent<BoxCollider>()->SetSize(Vec3(0.6f, 2, 0.6f));
        return go;
    };
    GameObject* right = post(1);
    GameObject* left = post(-1);
    struct Case {
        bool right, left;
        float force;
        bool avoiding;
    };
    // A negative force steers left, away from a post on the right. Two posts cancel out: -0.2 +
    // 0.2 = 0.
    const Case cases[] = {{true, false, -0.2f, false},
                          {false, true, 0.2f, true},
                          {true, true, 0, true},
                          {false, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.right) * 2 + int(c.left));
        right->SetActive(c.right);
        left->SetActive(c.left);
        EXPECT_NEAR(e->AvoidForce(), c.force, 1e-6f);
        EXPECT_EQ(e->avoiding, c.avoiding);
    }
}

TEST_F(EnemyAi, LookAheadIsTheSpeedInKmhUpToTenMetres) {
    struct Case {
        float speedKmh, nodeAhead;
        bool reached;
    };
    // 25 km/h looks 10 m ahead; standing or reversing looks 0 m ahead.
    const Case cases[] = {{25, 9.9f, true},   {25, 10.5f, false}, {0, 0.5f, false}, {0, 0, true},
                          {-20, 0.5f, false}, {-20, -1, true},    {6, 5.5f, true},  {6, 6.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedKmh * 100 + c.nodeAhead);
        Rigidbody* target = MakeTarget(Vec3(30, 0.3f, 100));
        Enemy* e = Chaser(target);
        Body(e)->SetVelocity(Vec3(0, 0, c.speedKmh / 3.6f));
        Node first = MakeNode(e, 0, c.nodeAhead);
        // Lies 40 m ahead, past the longest look-ahead, so one call passes at most the first node;
        // its place on the left gives the sign checked below.
        Node second = MakeNode(e, -8, 40);
        std::vector<Node*> path{&first, &second};
        e->ReTracePath(&path);
        const float s = PathFollowState::Instance()->PathFollowSteeringForce(e);
        EXPECT_EQ(e->currentNode, c.reached ? &second : &first);
        // Taken nodes leave the shared list; the first entry stays.
        EXPECT_EQ(path.size(), c.reached ? 1u : 2u);
        // The first node is straight ahead and gives no sideways sign, so the sign is tested just
        // for the rows that moved on to the second.
        if (c.reached) {
            EXPECT_LT(s, 0);
        }
        e->gameObject()->SetActive(false);
    }
}

TEST_F(EnemyAi, OneNodePathSteersToItThenGivesNothing) {
    Rigidbody* target = MakeTarget(Vec3(30, 0.3f, 100));
    Enemy* e = Chaser(target);
    Node node = MakeNode(e, 5, 20);
    std::vector<Node*> path{&node};
    e->ReTracePath(&path);
    PathFollowState* state = PathFollowState::Instance();
    const float s = state->PathFollowSteeringForce(e);
    // The force is the sideways share of the distance to the node: 5 / √425 is about 0.243.
    EXPECT_NEAR(s, 5 / std::sqrt(5.f * 5 + 20 * 20), 1e-3f);
    node.worldPosition.z = e->transform()->position().z - 1; // now behind: reached
    EXPECT_EQ(state->PathFollowSteeringForce(e), 0);
    // The last node has no successor, so a repeated call keeps it as the current one and returns
    // zero again.
    EXPECT_EQ(state->PathFollowSteeringForce(e), 0);
    EXPECT_EQ(e->currentNode, &node);
    // No path, or one emptied under it by the pool: nothing either, and the node is kept.
    e->ReTracePath(nullptr);
    EXPECT_EQ(state->PathFollowSteeringForce(e), 0);
    std::vector<Node*> empty;
    e->ReTracePath(&empty);
    EXPECT_FALSE(e->PathCheck());
    EXPECT_EQ(state->PathFollowSteeringForce(e), 0);
    EXPECT_EQ(e->currentNode, &node);
}

// RandomizeData writes its draw into the truck data, which both enemies share, so it shows up in
// the next build and not on the truck already standing.
TEST_F(EnemyAi, TheNextEnemyFromTheSameTruckDataIsBuiltWithTheValuesDrawnBefore) {
    Random::InitState(11);
    auto data = OwnData();
    data->truckType = GameEnums::Truck::LILMAC;
    data->firePointType = GameEnums::FirePointType::D_FPType;
    Enemy* first = MakeEnemy(Vec3(-10, 0.3f, 0), "EnemyLightPathFollow", data);
    Transform* firstMount = first->transform()->GetChild(0);
    ASSERT_EQ(firstMount->childCount(), 1);
    EXPECT_EQ(firstMount->GetChild(0)->gameObject()->name(), "LILMAC");
    first->RandomizeData();
    // Kept aside before the second enemy is built, so that a later change of the data cannot move
    // the expectation along.
    const GameEnums::Truck drawnBody = data->truckType;
    const GameEnums::FirePointType drawnFp = data->firePointType;
    for (const GunConfiguration& g : data->firePointData->gunsConfigurations) {
        EXPECT_GE(int(g.gunType), 1);
        EXPECT_LE(int(g.gunType), 8);
        // The guns are expected to come from the list of complexity 0, whose codes have digit sums
        // of 3 to 5.
        const auto low = EnemyHandler::PossibleGunDataTypesFor(0);
        EXPECT_NE(std::find(low.begin(), low.end(), int32_t(g.gunDataType)), low.end());
    }
    // The drawing changes nothing on the truck already built.
    EXPECT_EQ(firstMount->GetChild(0)->gameObject()->name(), "LILMAC");
    Enemy* second = MakeEnemy(Vec3(10, 0.3f, 0), "EnemyLightPathFollow", data);
    Transform* mount = second->transform()->GetChild(0);
    ASSERT_EQ(mount->childCount(), 1);
    EXPECT_EQ(mount->GetChild(0)->gameObject()->name(), EnumToName(drawnBody));
    Truck* truck = second->truck.Get();
    ASSERT_NE(truck->firePoint.Get(), nullptr);
    EXPECT_EQ(truck->firePoint->gameObject()->name(), EnumToName(drawnFp));
}

/// Counts the frames it was told to fire.
class CountingGun final : public Gun {
public:
    int fired = 0;
    // The getters return references, so there have to be members behind them even where the
    // pointers stay empty.
    const std::shared_ptr<GunData>& gunData() const override { return m_data; }
    void SetGunData(std::shared_ptr<GunData>) override {}
    const std::shared_ptr<TargetData>& targetData() const override { return m_target; }
    const std::shared_ptr<GunAnglesData>& allowableAngles() const override { return m_angles; }
    void SetAllowableAngles(std::shared_ptr<GunAnglesData>) override {}
    GameEnums::BattleType battleType() const override { return GameEnums::BattleType::Tracking; }
    void SetBattleType(GameEnums::BattleType) override {}
    void SetGunData(GameEnums::GunDataType) override {}
    void SetAnglesData(std::shared_ptr<GunAnglesData>) override {}
    void SetTargetData(std::shared_ptr<TargetData> t) override { m_target = std::move(t); }
    void Fire() override { fired++; }

private:
    std::shared_ptr<GunData> m_data;
    std::shared_ptr<TargetData> m_target;
    std::shared_ptr<GunAnglesData> m_angles;
};

TEST_F(EnemyAi, FiresOnlyCloserThanSixtyMetresAndLeavesOnlyBeyondThreeHundred) {
    struct Case {
        float distance;
        bool fires, retired;
    };
    // Both limits are strict: exactly 60 m does not fire, and exactly 300 m neither fires nor
    // retires.
    const Case cases[] = {
        {59.9f, true, false}, {60, false, false}, {300, false, false}, {300.5f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Rigidbody* target = MakeTarget(Vec3(0, 0.3f, 0));
        Enemy* e = MakeEnemy(Vec3(0, 0.3f, 0));
        e->InjectNewTargetData(target);
        // Placed relative to where the truck really stands after the launch, so that the distance
        // is the one in the row.
        target->transform()->SetPosition(e->transform()->position() + Vec3(0, 0, c.distance));
        FirePoint* fp = e->truck->firePoint.Get();
        ASSERT_NE(fp, nullptr);
        // These live on the stack, so the fire point must not keep their addresses past this pass;
        // the enemies that stay out have their groups cleared below.
        CountingGun tracking, fixed;
        fp->FirstTrackingGroupGuns.assign(1, &tracking);
        fp->StaticGroupGuns.assign(1, &fixed);
        // Counted while the enemy's guns are mounted, so a growth of 2 means that both came back.
        const size_t gunsWaiting = holder->GunsPooler->FindQueue("TurretGun1_Level0")->size();
        e->AttackTarget();
        EXPECT_EQ(tracking.fired, c.fires ? 1 : 0);
        EXPECT_EQ(fixed.fired, c.fires ? 1 : 0);
        EXPECT_EQ(e->gameObject()->activeSelf(), !c.retired);
        if (c.retired) {
            // Its two door guns are back in their pool, and a second retirement returns nothing.
            EXPECT_EQ(holder->GunsPooler->FindQueue("TurretGun1_Level0")->size(), gunsWaiting + 2);
            e->ReturnObjectsToPool();
            EXPECT_EQ(holder->GunsPooler->FindQueue("TurretGun1_Level0")->size(), gunsWaiting + 2);
        } else {
            fp->FirstTrackingGroupGuns.clear();
            fp->StaticGroupGuns.clear();
            e->gameObject()->SetActive(false);
        }
    }
}

TEST_F(EnemyAi, ZeroConditionRetiresTheEnemyOnceAndGivesItsBodyBack) {
    Rigidbody* target = MakeTarget(Vec3(0, 0.3f, 30));
    Enemy* e = Chaser(target);
    const size_t bodies = holder->TrucksPooler->FindQueue("LILMAC")->size();
    // Held by pointer because retirement takes the body off the mount, and its layer is checked
    // again afterwards.
    Transform* body = e->transform()->GetChild(0)->GetChild(0);
    // Rays and blasts against the damageable layers find the mounted body.
    EXPECT_EQ(body->gameObject()->layer(), LayerMask::NameToLayer("Enemy"));
    EntityCondition* condition = e->truck->trucksCondition.Get();
    ASSERT_NE(condition, nullptr);
    Frames(1); // past the switch-on invincibility
    // Damage equal to what is left brings the condition to exactly zero, which retires the enemy
    // within this call.
    condition->AddDamage(condition->currentCondition());
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(holder->TrucksPooler->FindQueue("LILMAC")->size(), bodies + 1);
    EXPECT_EQ(body->gameObject()->layer(), 0);
    e->ReturnObjectsToPool();
    EXPECT_EQ(holder->TrucksPooler->FindQueue("LILMAC")->size(), bodies + 1);
}

TEST_F(EnemyAi, IdleHoldsTheTruckWithDragTwo) {
    Rigidbody* target = MakeTarget(Vec3(0, 0.3f, 50), Vec3(0, 0, 20));
    Enemy* e = Chaser(target);
    e->followTypeStateController->ChangeState(IdleState::Instance());
    Frames(1);
    EXPECT_NEAR(Body(e)->drag(), 2, 1e-6f);
    e->followTypeStateController->ChangeState(PathFollowState::Instance());
    // With the target about 50 m ahead at 20 m/s the path state is in its launch range, where the
    // drag is 0.05.
    Frames(1);
    EXPECT_NEAR(Body(e)->drag(), 0.05f, 1e-6f);
}

} // namespace
} // namespace ih::test
