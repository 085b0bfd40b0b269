/*
 * Checks what a truck borrows from the body, fire point and gun pools, and that everything goes
 * back in the state it came in. The fixture wakes the pools with a single object per tag, so a
 * later truck must get the earlier one's objects and any leftover state shows. A pool test sets a
 * truck up with MakeTruck, may drive it, then calls ReturnObjectsToPool and looks at both the
 * truck and the pools. Other cases take pools or truck data away, or run RewriteData and ResetData
 * on plain TruckData objects.
 */
#include "TruckWorld.h"

namespace ih::test {
namespace {

using FirePointType = GameEnums::FirePointType;
using Model = GameEnums::Truck;

/// Pools of one object per tag, so the next set-up gets back exactly what the last one returned.
class TruckPoolTest : public TruckWorld {
protected:
    void SetUp() override {
        TruckWorld::SetUp();
        WakePools(1);
    }
    // Objects waiting in each pool. The defaulted comparison lets one EXPECT_EQ check all three
    // numbers at once.
    struct Counts {
        size_t bodies, firePoints, guns;
        bool operator==(const Counts&) const = default;
    };
    // Reads the pools afresh on each call. It dereferences all three poolers, so it must not be
    // called once a test has reset one of them.
    Counts Now() const {
        return {Waiting(*holder->TrucksPooler), Waiting(*holder->TrucksFirePointPooler),
                Waiting(*holder->GunsPooler)};
    }
};

TEST_F(TruckPoolTest, SetUpTakesFromEveryPoolAndReturnGivesEverythingBack) {
    // Taken before the first truck exists. Each case is held against this same count, so an object
    // lost in one case also fails the cases after it.
    const Counts full = Now();
    struct Case {
        Model model;
        FirePointType fp;
    } cases[] = {{Model::APACH, FirePointType::D_FPType},
                 {Model::ZIL, FirePointType::DMP_FPType},
                 {Model::GMC, FirePointType::DCMP_FPType}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumToName(c.model) << " " << EnumToName(c.fp));
        // The guns pool holds one turret: the first configured point gets it, the rest none.
        Truck* truck = MakeTruck(DataFor(c.model, c.fp), Vec3(x += 10, 0.3f, 0));
        ASSERT_TRUE(truck);
        EXPECT_EQ(Now().bodies, full.bodies - 1);
        EXPECT_EQ(Now().firePoints, full.firePoints - 1);
        EXPECT_EQ(Now().guns, full.guns - 1);
        Ticks(5);
        // The return has to come before the next case: its truck needs the only turret back in the
        // pool.
        truck->truckData()->ReturnObjectsToPool(*truck);
        EXPECT_EQ(Now(), full);
        // The truck must let go of both objects: its fire point reference is empty and the body
        // mount, child 0, holds nothing.
        EXPECT_FALSE(truck->firePoint);
        EXPECT_EQ(truck->transform()->GetChild(0)->childCount(), 0);
        truck->gameObject()->SetActive(false);
    }
}

TEST_F(TruckPoolTest, AReusedBodyAndFirePointComeBackAsAuthored) {
    Truck* first = MakeTruck(DataFor(Model::GAZ, FirePointType::D_FPType));
    ASSERT_TRUE(first);
    // Child 0 of the truck is the mount, and the mount's only child is the pooled body.
    Transform* body = first->transform()->GetChild(0)->GetChild(0);
    std::vector<Vec3> authored;
    for (int i = 0; i < 4; ++i)
        authored.push_back(body->GetChild(i)->localPosition());
    // Kept as a plain pointer because the truck's own reference is cleared on return, while the
    // pooled object lives on and is inspected again below.
    FirePoint* fp = first->firePoint.Get();
    ASSERT_NE(fp->FindGunPoint("BodyBack"), nullptr);
    // Drive and steer, so the wheel models move on their springs and turn.
    first->LaunchTruck();
    for (int i = 0; i < 60; ++i) {
        first->Moving(1);
        first->Steering(1);
        Ticks(1);
    }
    // Proves that the drive really moved a wheel model. Without this the restore check below could
    // pass with nothing to restore.
    ASSERT_NE(body->GetChild(0)->localPosition(), authored[0]);
    first->truckData()->ReturnObjectsToPool(*first);
    // The first four children of the body are wheel models. Both the spring travel (position) and
    // the steering (turn about y) must be undone.
    for (int i = 0; i < 4; ++i) {
        ExpectNear(body->GetChild(i)->localPosition(), authored[size_t(i)], 1e-4f);
        EXPECT_NEAR(body->GetChild(i)->localEulerAngles().y, 0.f, 1e-3f);
    }
    // The fire point forgets the body's points when it goes back.
    EXPECT_EQ(fp->FindGunPoint("BodyBack"), nullptr);
    // Two points remain once the body's have gone: the fire point's own.
    EXPECT_EQ(fp->gunsPoints.size(), 2u);

    // A second truck gets the same objects; LILMAC has only a back point of its own.
    Truck* second = MakeTruck(DataFor(Model::GAZ, FirePointType::D_FPType), Vec3(10, 0.3f, 0));
    // Pointer comparison: the very same body must come back, or the position check below would say
    // nothing about reuse.
    ASSERT_EQ(second->transform()->GetChild(0)->GetChild(0), body);
    ASSERT_EQ(second->firePoint.Get(), fp);
    ExpectNear(Wheel(second->frontWheels, 0)->transform()->localPosition(), authored[0], 1e-4f);
    // Frees the single D_FPType fire point, which the third truck needs although its body is a
    // different model.
    second->truckData()->ReturnObjectsToPool(*second);
    Truck* third = MakeTruck(DataFor(Model::LILMAC, FirePointType::D_FPType), Vec3(20, 0.3f, 0));
    ASSERT_EQ(third->firePoint.Get(), fp);
    EXPECT_NE(fp->FindGunPoint("BodyBack"), nullptr);
    EXPECT_EQ(fp->FindGunPoint("BodyRight"), nullptr) << "no point left over from the GAZ";
    // The name alone could match a stale entry, so the point's location must also lie under the
    // third truck.
    EXPECT_TRUE(fp->FindGunPoint("BodyBack")->gunsLocation->transform()->IsChildOf(third->transform()));
}

// Covers two failures: set-up with data but without the body and fire point pools, then set-up
// with pools but without data.
TEST_F(TruckPoolTest, MissingPoolsAndDataAreLoggedAndLeaveTheTruckInert) {
    holder->TrucksPooler.reset();
    holder->TrucksFirePointPooler.reset();
    Debug::ClearCapture();
    Truck* truck = MakeTruck(DataFor(Model::APACH, FirePointType::D_FPType));
    ASSERT_TRUE(truck);
    EXPECT_FALSE(truck->firePoint);
    EXPECT_TRUE(truck->frontWheelsVisual.empty());
    // At least one message for each of the two missing pools. The capture was cleared just before,
    // so earlier messages do not count.
    EXPECT_GE(Debug::captured().size(), 2u);
    truck->truckData()->ReturnObjectsToPool(*truck); // nothing to give back, nothing breaks

    GameObject* go = Instantiate(TemplateRef{"TruckBase"});
    Truck* noData = go->GetComponent<Truck>();
    Debug::ClearCapture();
    noData->SetUpTruck();
    EXPECT_TRUE(noData->drivingWheels.empty());
    ASSERT_FALSE(Debug::captured().empty());
    // Driving calls on a truck without data must be harmless: no torque reaches the wheels.
    noData->Moving(1);
    noData->Steering(1);
    noData->SetBoost(25);
    EXPECT_EQ(Wheel(noData->frontWheels, 0)->motorTorque, 0.f);
}

TEST_F(TruckPoolTest, WithoutAFirePointPoolTheBodysOwnFirePointServesAndStaysWithTheBody) {
    holder->TrucksFirePointPooler.reset();
    Debug::ClearCapture();
    Truck* truck = MakeTruck(DataFor(Model::RUBY, FirePointType::D_FPType));
    ASSERT_TRUE(truck && truck->firePoint);
    Transform* body = truck->transform()->GetChild(0)->GetChild(0);
    // The fire point in use is a component of the body itself, not a separate pooled object.
    EXPECT_EQ(truck->firePoint->gameObject(), body->gameObject());
    // Counted while the body is still out, so the return must raise it by exactly one.
    const size_t bodies = Waiting(*holder->TrucksPooler);
    truck->truckData()->ReturnObjectsToPool(*truck);
    EXPECT_EQ(Waiting(*holder->TrucksPooler), bodies + 1) << "the body goes back to its own pool";
    EXPECT_EQ(body->parent(), holder->TrucksPooler->parentInScene->transform());
}

TEST_F(TruckPoolTest, RewriteCopiesTheTruckAndResetGivesTheNewPlayersTruck) {
    // Each call clones the asset, so source and target own different gun data and the pointer
    // comparison further down means something.
    auto fpData = [] {
        return std::static_pointer_cast<FirePointData>(
            AssetDatabase::Load<FirePointData>("EnemyFirePointDataHeavy")->Clone());
    };
    TruckData source;
    source.firePointData = fpData();
    source.truckType = Model::ZIL;
    source.firePointType = FirePointType::DCP_FPType;
    source.driveType = GameEnums::DriveType::RearWheelDrive;
    // These three handling values differ from the ones the target starts with (30, 450 and 0.7),
    // so a wrongful copy would show.
    source.maxSteerAngle = 12;
    source.maxMotorTorque = 99;
    source.wheelSteeringSpeed = 0.1f;
    source.maxTrucksCondition = 777;
    TruckData target;
    target.firePointData = fpData();
    target.RewriteData(source);
    EXPECT_EQ(target.truckType, Model::ZIL);
    EXPECT_EQ(target.firePointType, FirePointType::DCP_FPType);
    EXPECT_EQ(target.driveType, GameEnums::DriveType::RearWheelDrive);
    EXPECT_EQ(target.maxTrucksCondition, 777.f);
    // Not the guns, not the handling.
    EXPECT_NE(target.firePointData, source.firePointData);
    EXPECT_EQ(target.maxSteerAngle, 30.f);
    EXPECT_EQ(target.maxMotorTorque, 450.f);
    EXPECT_EQ(target.wheelSteeringSpeed, 0.7f);

    target.ResetData();
    EXPECT_EQ(target.truckType, Model::APACH);
    EXPECT_EQ(target.firePointType, FirePointType::D_FPType);
    EXPECT_EQ(target.driveType, GameEnums::DriveType::RearWheelDrive) << "kept";
    // Reset rewrites the gun list as well: of 12 places, indices 0 to 3 get the level 0 turret and
    // 4 to 11 are emptied.
    const auto& configs = target.firePointData->gunsConfigurations;
    ASSERT_EQ(configs.size(), 12u);
    for (size_t i = 0; i < configs.size(); ++i)
        EXPECT_EQ(configs[i].gunType, i < 4 ? GameEnums::Gun::TurretGun1_Level0 : GameEnums::Gun::None) << i;
    TruckData bare; // no fire point data: reset leaves it at that
    bare.truckType = Model::GMC;
    bare.ResetData();
    EXPECT_EQ(bare.truckType, Model::APACH);
}

} // namespace
} // namespace ih::test
