/*
 * Checks how a truck drives, steers, stops, sounds and is put together, on trucks set up from the
 * real templates and pools. Many tests set a velocity or steering angle by hand, call one truck
 * method and compare the result with worked figures, so no physics step comes between cause and
 * reading. Where ground contact or real motion matters, Ticks runs the physics first, because
 * wheels learn whether they are grounded only in a step. The remaining tests cover the wiring done
 * by SetUpTruck, the per-frame clamp and the speed read-out.
 */
#include "TruckWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/vehicle/SpeedKMH.h"

#include <cmath>

namespace ih::test {
namespace {

using DriveType = GameEnums::DriveType;
using FirePointType = GameEnums::FirePointType;
using Model = GameEnums::Truck;

class TruckTest : public TruckWorld {
protected:
    void SetUp() override {
        TruckWorld::SetUp();
        WakePools();
    }
    /// Forward acceleration a SetBoost call left on the body, m/s².
    static float BoostOf(Truck& truck, float force) {
        // SetBoost adds to the force waiting on the body, and no step clears it between the cases
        // below. Taking the difference isolates this call; projecting it on the forward axis and
        // dividing by the mass gives an acceleration.
        Rigidbody* body = truck.rigidbody();
        const Vec3 before = body->pendingForce();
        truck.SetBoost(force);
        return Math::Dot(body->pendingForce() - before, truck.transform()->forward()) / body->mass();
    }
};

// Each grounded driven wheel adds one full share of the boost, so six wheels at 25 give 150 m/s².
// A forward boost acts only below 90 km/h and a backward one only above -20 km/h, with both limits
// themselves excluded.
TEST_F(TruckTest, BoostActsOncePerGroundedDrivenWheelWithinItsSpeedLimits) {
    Truck* rwd = MakeTruck(DataFor(Model::APACH, FirePointType::D_FPType, DriveType::RearWheelDrive));
    Truck* awd = MakeTruck(DataFor(Model::APACH, FirePointType::D_FPType), Vec3(10, 0.3f, 0));
    ASSERT_TRUE(rwd && awd);
    Ticks(100); // settles on its wheels
    // The four-wheeled body leaves the base's second rear pair without models; it drives all the same.
    ASSERT_EQ(rwd->drivingWheels.size(), 4u);
    // Set up without naming a drive type, this truck drives all six wheels.
    ASSERT_EQ(awd->drivingWheels.size(), 6u);
    // Three rear wheels of the rear-wheel-drive truck lose the ground.
    for (size_t i : {0u, 2u, 3u})
        Wheel(rwd->rearWheels, i)->interactibleWith.value = 0;
    // The emptied layer mask takes effect at the next step, when the wheels look for the ground
    // again. Rear wheel 1 keeps its mask and stays the only grounded driven wheel.
    Ticks(1);
    ASSERT_FALSE(Wheel(rwd->rearWheels, 0)->IsGrounded());
    ASSERT_TRUE(Wheel(rwd->rearWheels, 1)->IsGrounded());
    for (RaycastWheel* w : awd->drivingWheels)
        ASSERT_TRUE(w->IsGrounded());

    // The pairs 89.9 / 90 and -19.9 / -20 sit on either side of the limits. A backward boost at
    // +50 still acts, since the backward limit looks only at backward speed.
    struct Case {
        Truck* truck;
        float force, speedKmh, expected;
    } cases[] = {
        {rwd, 25, 0, 25}, // one grounded driven wheel: one share
        {rwd, 25, 89.9f, 25}, {rwd, 25, 90, 0},   {rwd, 25, 130, 0},   {rwd, -10, -19.9f, -10},
        {rwd, -10, -20, 0},   {rwd, -10, -40, 0}, {rwd, -10, 50, -10}, {rwd, 0, 0, 0},
        {awd, 0, 30, 0},      {awd, 25, 40, 150}, // six grounded driven wheels: six shares
        {awd, 25, -150, 150}, // toward -z the speed reads negative, so the forward boost keeps acting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.force << " at " << c.speedKmh << " km/h");
        // Turns km/h into m/s: 90 becomes 25 m/s along z. No step follows, so the grounded states
        // found above hold for all the cases.
        c.truck->rigidbody()->SetVelocity(Vec3(0, 0, c.speedKmh / 3.6f));
        EXPECT_NEAR(BoostOf(*c.truck, c.force), c.expected, 1e-3f);
    }
}

// The size comes from the whole velocity and the sign from its z part. (3, 0, -4) has length 5
// m/s, so it reads -18 km/h, while purely sideways motion at 3 m/s counts as positive, 10.8.
// RelativeVelocity gives the z part alone, here -4.
TEST_F(TruckTest, SpeedIsSignedByTheDirectionAlongZ) {
    Truck* truck = MakeTruck(DataFor(Model::APACH, FirePointType::D_FPType));
    ASSERT_TRUE(truck);
    struct Case {
        Vec3 velocity;
        float kmh;
    } cases[] = {{{0, 0, 10}, 36}, {{0, 0, -10}, -36}, {{3, 0, -4}, -18},
                 {{3, 0, 4}, 18},  {{3, 0, 0}, 10.8f}, {{0, 0, 0}, 0}};
    for (const Case& c : cases) {
        truck->rigidbody()->SetVelocity(c.velocity);
        EXPECT_NEAR(truck->CurrentSpeed(), c.kmh, 1e-3f);
        EXPECT_FLOAT_EQ(truck->RelativeVelocity(), c.velocity.z);
    }
}

TEST_F(TruckTest, SteeringMovesEachFrontWheelFromTheFirstWheelsAngle) {
    // The handling the figures below are worked out for, whatever the authored tune is.
    auto data = DataFor(Model::APACH, FirePointType::D_FPType);
    data->maxSteerAngle = 30;
    data->wheelSteeringSpeed = 0.7f;
    Truck* truck = MakeTruck(data);
    ASSERT_TRUE(truck);
    Ticks(1); // the visible wheels are placed from the last physics step
    truck->Steering(-1);
    // Both wheels step 0.7 of the way to -30 degrees, starting from the first wheel's angle at
    // that moment. The first goes 0 + 0.7 × (-30 - 0) = -21. The second starts from that new -21,
    // not from its own 0, and reaches -21 + 0.7 × (-9) = -27.3, so the order of the wheels
    // matters.
    EXPECT_NEAR(Wheel(truck->frontWheels, 0)->steerAngle, -21.f, 1e-4f);
    EXPECT_NEAR(Wheel(truck->frontWheels, 1)->steerAngle, -27.3f, 1e-4f);
    EXPECT_NEAR(truck->CurrentSteerAngle(), -21.f, 1e-4f);
    truck->Steering(-1); // the first wheel again from -21: -21 + 0.7 × (-30 + 21)
    EXPECT_NEAR(Wheel(truck->frontWheels, 0)->steerAngle, -27.3f, 1e-4f);
    // The visible front wheels turn with them.
    EXPECT_NEAR(truck->frontWheelsVisual[0]->localEulerAngles().y, 360 - 27.3f, 1e-2f);
}

// The expected figures fit 450 × (input - |angle| / 20). At 10 degrees, full input leaves 450 × (1
// - 0.5) = 225, and an input of 0.25 falls below the steering cost and gives 450 × (0.25 - 0.5) =
// -112.5, a backward drive. The side steered to makes no difference.
TEST_F(TruckTest, SteeringCostsDriveForce) {
    Truck* truck = MakeTruck(DataFor(Model::APACH, FirePointType::D_FPType, DriveType::FrontWheelDrive));
    ASSERT_TRUE(truck);
    struct Case {
        float steer, input, force;
    } cases[] = {{0, 1, 450}, {20, 1, 0}, {-20, 1, 0}, {10, 1, 225}, {10, 0.25f, -112.5f}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input << " at " << c.steer << " degrees");
        // The angle is written straight to the wheels, as Steering would only approach it in
        // steps.
        for (auto& w : truck->frontWheels)
            w.Get()->steerAngle = c.steer;
        truck->Moving(c.input);
        for (RaycastWheel* w : truck->drivingWheels)
            EXPECT_NEAR(w->motorTorque, c.force, 1e-3f);
    }
    // Front-wheel drive leaves the rear wheels without drive.
    for (auto& w : truck->rearWheels)
        EXPECT_EQ(w.Get()->motorTorque, 0.f);
}

// Front drive gives two driven wheels, rear drive four and all-wheel drive six for both models.
// The count follows the base's wheels, so APACH has four driven rear wheels although its body
// shows only one rear pair.
TEST_F(TruckTest, DriveTypeChoosesTheDrivenWheels) {
    struct Case {
        Model model;
        DriveType drive;
        size_t driven;
    } cases[] = {{Model::APACH, DriveType::FrontWheelDrive, 2}, {Model::APACH, DriveType::RearWheelDrive, 4},
                 {Model::APACH, DriveType::AllWheelDrive, 6},   {Model::GMC, DriveType::RearWheelDrive, 4},
                 {Model::GMC, DriveType::AllWheelDrive, 6},     {Model::GMC, DriveType::FrontWheelDrive, 2}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumToName(c.model) << " " << EnumToName(c.drive));
        Truck* truck = MakeTruck(DataFor(c.model, FirePointType::D_FPType, c.drive), Vec3(x += 8, 0.3f, 0));
        ASSERT_TRUE(truck);
        EXPECT_EQ(truck->drivingWheels.size(), c.driven);
        if (c.drive == DriveType::FrontWheelDrive) {
            EXPECT_EQ(truck->drivingWheels[0], Wheel(truck->frontWheels, 0));
        }
        if (c.drive == DriveType::AllWheelDrive) { // front wheels first, then the rear ones
            EXPECT_EQ(truck->drivingWheels[2], Wheel(truck->rearWheels, 0));
        }
        // Holds for every wheel, driven or not: each must push on this truck's own body.
        for (auto* list : {&truck->frontWheels, &truck->rearWheels})
            for (auto& w : *list)
                EXPECT_EQ(w.Get()->parentRigidbody.Get(), truck->rigidbody());
    }
}

TEST_F(TruckTest, SetUpTakesTheDataResetsTheConditionAndMountsEverything) {
    auto data = DataFor(Model::KENWORTH, FirePointType::DCMP_FPType);
    data->maxTrucksCondition = 4321;
    GameObject* go = Instantiate(TemplateRef{"TruckBase"});
    Truck* truck = go->GetComponent<Truck>();
    // Set before SetTruckData, so the test also shows that the later call does not displace it:
    // SetUpTruck picks truckDataToCopy.
    truck->truckDataToCopy = data; // wins over the data set before
    truck->SetTruckData(DataFor(Model::APACH, FirePointType::D_FPType));
    truck->SetUpTruck();
    // Compares pointers: the truck works on this very data object, not on a clone of it.
    EXPECT_EQ(truck->truckData(), data);
    ASSERT_TRUE(truck->trucksCondition);
    // Set-up fills the condition to the maximum from the data, so the current and the maximum
    // value are both 4321.
    EXPECT_EQ(truck->trucksCondition->currentCondition(), 4321.f);
    EXPECT_EQ(truck->trucksCondition->maxCondition(), 4321.f);
    EXPECT_EQ(truck->engineSoundSource, go->GetComponent<AudioSource>());
    EXPECT_EQ(truck->rigidbody()->centerOfMass(), truck->CenterOfMass()->localPosition());
    // The body on the mount, the fire point on the truck, both at the truck's own pose.
    Transform* mount = go->transform()->GetChild(0);
    // Exactly one child: set-up mounts one body and leaves nothing else there.
    ASSERT_EQ(mount->childCount(), 1);
    EXPECT_EQ(mount->GetChild(0)->gameObject()->name(), "KENWORTH");
    ASSERT_TRUE(truck->firePoint);
    EXPECT_EQ(truck->firePoint->gameObject()->name(), "DCMP_FPType");
    EXPECT_EQ(truck->firePoint->transform()->parent(), go->transform());
    EXPECT_EQ(truck->firePoint->transform()->localPosition(), Vec3(0));
    // The body's own points joined the fire point's.
    for (const char* path :
         {"DoorsRight", "MountCenter", "ContainerTopBackward", "BodyRight", "BodyLeft", "BodyBack"})
        EXPECT_NE(truck->firePoint->FindGunPoint(path), nullptr) << path;
    // The player's starting guns: four turrets in the first group, one on each of its points.
    EXPECT_EQ(truck->firePoint->FirstTrackingGroupGuns.size(), 4u);
    for (const char* path : {"DoorsRight", "DoorsLeft", "MountCenter", "PlatformRight"})
        EXPECT_EQ(truck->firePoint->FindGunPoint(path)->gunsLocation->transform()->childCount(), 2)
            << path; // pad + gun
}

// Children 0 and 1 are the front models, the ones from index 2 on the rear. Rear models are taken
// in whole pairs up to the four rear wheels: five children leave one over and give two, and seven
// have five behind the front pair but give four.
TEST_F(TruckTest, WheelModelsFollowTheBodysChildCount) {
    Truck* truck = MakeTruck(DataFor(Model::APACH, FirePointType::D_FPType));
    ASSERT_TRUE(truck);
    struct Case {
        int children;
        size_t front, rear;
    } cases[] = {{6, 2, 4}, {5, 2, 2}, {4, 2, 2}, {7, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        GameObject* visual = GameObject::Create("Visual");
        visual->transform()->SetParent(truck->transform(), false);
        for (int i = 0; i < c.children; ++i) {
            GameObject* child = GameObject::Create("Child" + std::to_string(i));
            child->transform()->SetParent(visual->transform(), false);
            // Even children go left and odd ones right, with each pair 1.5 further back: child 5
            // lands at x 1, z 2 - 2 × 1.5 = -1. Distinct places let the checks below tell the
            // wheels apart.
            child->transform()->SetLocalPosition(Vec3(i % 2 ? 1.f : -1.f, 0.3f, 2.f - float(i / 2) * 1.5f));
        }
        // Called repeatedly on the same truck, it must replace the earlier lists: the expected
        // sizes leave no room for models of the last case.
        truck->SetUpWheelsVisual(visual->transform());
        ASSERT_EQ(truck->frontWheelsVisual.size(), c.front);
        ASSERT_EQ(truck->rearWheelsVisual.size(), c.rear);
        for (size_t i = 0; i < c.rear; ++i) {
            EXPECT_EQ(truck->rearWheelsVisual[i], visual->transform()->GetChild(int(i) + 2));
            // The physics wheel is moved to its model, not the model to the wheel.
            ExpectNear(Wheel(truck->rearWheels, i)->transform()->position(),
                       truck->rearWheelsVisual[i]->position(), 1e-5f);
        }
        ExpectNear(Wheel(truck->frontWheels, 1)->transform()->position(),
                   visual->transform()->GetChild(1)->position(), 1e-5f);
        // A rear pair without models stays on where it was, carrying and driving the truck.
        for (size_t i = 0; i < truck->rearWheels.size(); ++i)
            EXPECT_TRUE(Wheel(truck->rearWheels, i)->enabled());
        // Takes this case's visual off the truck, so the next case starts without it.
        visual->transform()->SetParent(nullptr);
    }
}

TEST_F(TruckTest, ParkingBrakeLetsTheTruckOnlyCreepUntilLaunched) {
    Truck* truck = MakeTruck(DataFor(Model::APACH, FirePointType::D_FPType));
    ASSERT_TRUE(truck);
    Ticks(100);
    // Launching swaps the parking drag of 10 for 0.05, which is what lets the drive below build up
    // speed.
    truck->LaunchTruck();
    EXPECT_FLOAT_EQ(truck->rigidbody()->drag(), 0.05f);
    for (int i = 0; i < 150; ++i) {
        truck->Moving(1);
        Ticks(1);
    }
    ASSERT_GT(truck->CurrentSpeed(), 10.f);
    truck->StopTruck();
    EXPECT_FLOAT_EQ(truck->rigidbody()->drag(), 10.f);
    // StopTruck also clears the torque left by the last Moving call. Otherwise the wheels would go
    // on pushing against the brake.
    for (RaycastWheel* w : truck->drivingWheels)
        EXPECT_EQ(w->motorTorque, 0.f);
    Ticks(50);
    EXPECT_LT(std::abs(truck->CurrentSpeed()), 0.5f) << "stopped";
    // Full drive against drag 10: 4 × 450 N on 1500 kg gives about 0.12 m/s.
    const float z = truck->transform()->position().z;
    // Moving still sets torque on a stopped truck; only the drag holds it back. Speed here is in
    // km/h, so the window of 0.1 to 1 below is roughly 0.03 to 0.28 m/s.
    for (int i = 0; i < 150; ++i) {
        truck->Moving(1);
        Ticks(1);
    }
    EXPECT_GT(truck->CurrentSpeed(), 0.1f) << "creeps";
    EXPECT_LT(truck->CurrentSpeed(), 1.f);
    EXPECT_GT(truck->transform()->position().z, z + 0.1f);
    // A drag passed in replaces the default of 10, even on a truck that is already stopped.
    truck->StopTruck(2.5f);
    EXPECT_FLOAT_EQ(truck->rigidbody()->drag(), 2.5f);
    truck->LaunchTruck();
    for (int i = 0; i < 100; ++i) {
        truck->Moving(1);
        Ticks(1);
    }
    EXPECT_GT(truck->CurrentSpeed(), 5.f) << "drives off once launched";
}

// CustomUpdate limits the parts of the rotation quaternion, not the angles: x and z to ±0.15, y to
// ±0.4, with w left alone. Height is held between 0 and 3, while x and z of the position pass
// through. The last case lies within all limits and must come out unchanged.
TEST_F(TruckTest, FrameClampHoldsAttitudeAndHeight) {
    Truck* truck = MakeTruck(DataFor(Model::APACH, FirePointType::D_FPType));
    ASSERT_TRUE(truck);
    Transform* t = truck->transform();
    struct Case {
        Vec3 euler, position;
    } cases[] = {{{40, 0, 0}, {0, 5, 0}},
                 {{0, 120, 0}, {0, -2, 0}},
                 {{-30, 60, 50}, {3, 1, 7}},
                 {{5, 10, -3}, {0, 0.5f, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        t->SetPositionAndRotation(c.position, Math::Euler(c.euler));
        // Read back from the transform, so the expected value starts from the same rotation that
        // the clamp sees.
        const Quat before = t->rotation();
        truck->CustomUpdate();
        const Quat q = t->rotation();
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f) << "normalised by the transform";
        // Each clamped part, renormalised: the direction of the clamped quaternion.
        Quat expected(before.w, Math::Clamp(before.x, -0.15f, 0.15f), Math::Clamp(before.y, -0.4f, 0.4f),
                      Math::Clamp(before.z, -0.15f, 0.15f));
        // Renormalising shifts the parts again. For a pitch of 40 degrees, x = sin 20° = 0.342 is
        // cut to 0.15 beside w = 0.940, and after scaling x is about 0.158, some 18 degrees. The
        // result may therefore slightly exceed the clamp figure.
        expected = glm::normalize(expected);
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.f, 1e-5f);
        EXPECT_NEAR(t->position().y, Math::Clamp(c.position.y, 0.f, 3.f), 1e-5f);
        EXPECT_NEAR(t->position().x, c.position.x, 1e-5f);
        EXPECT_NEAR(t->position().z, c.position.z, 1e-5f);
    }
}

// The figures fit the speed in m/s divided by 20, held between 0.9 and 2: 10 gives 0.5 and is
// raised to 0.9, 30 gives 1.5, and 60 gives 3 and is cut to 2. Backward and sideways motion sound
// the same as forward.
TEST_F(TruckTest, EnginePitchFollowsTheSpeed) {
    Truck* truck = MakeTruck(DataFor(Model::APACH, FirePointType::D_FPType));
    ASSERT_TRUE(truck && truck->engineSoundSource);
    struct Case {
        Vec3 velocity;
        float pitch;
    } cases[] = {
        {{0, 0, 0}, 0.9f}, {{0, 0, 10}, 0.9f}, {{0, 0, -30}, 1.5f}, {{30, 0, 0}, 1.5f}, {{0, 0, 60}, 2.f}};
    for (const Case& c : cases) {
        truck->rigidbody()->SetVelocity(c.velocity);
        // Moving refreshes the pitch even with no input, so a coasting truck still sounds right.
        truck->Moving(0);
        EXPECT_NEAR(truck->engineSoundSource->pitch, c.pitch, 1e-5f);
    }
}

TEST_F(TruckTest, SpeedReadOutWatchesTheClickedTruck) {
    Truck* truck = MakeTruck(DataFor(Model::FLATNOSE, FirePointType::D_FPType), Vec3(0, 0.3f, 10));
    ASSERT_TRUE(truck);
    truck->gameObject()->SetName("Watched");
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition(Vec3(0, 1.5f, -5));
    cam->transform()->LookAt(Vec3(0, 1.5f, 10));
    GameObject* readOut = GameObject::Create("SpeedKMH");
    Text* text = readOut->AddComponent<Text>();
    SpeedKMH* meter = readOut->AddComponent<SpeedKMH>();
    meter->speedMeter = text;
    Ticks(1);
    // An update without a click: no truck is chosen and the text stays empty.
    meter->CustomUpdate();
    EXPECT_EQ(text->text, "") << "nothing watched yet";

    // Clears earlier input, then posts a click. Posted events count only after Input::Update,
    // which must therefore run before the meter's next update.
    Input::Reset();
    // The camera looks along z at the truck's place, so the middle of the screen points at the
    // truck.
    const Vec2 centre(float(Screen::width()) / 2, float(Screen::height()) / 2);
    Input::PostMouseMove(centre);
    Input::PostMouseButton(0, true);
    Input::Update();
    // 5 m/s toward -z is -18 km/h. The read-out puts the object's name directly after the number,
    // with no space between.
    truck->rigidbody()->SetVelocity(Vec3(0, 0, -5));
    meter->CustomUpdate();
    EXPECT_EQ(meter->truck.Get(), truck);
    EXPECT_EQ(text->text, "-18Watched");
    // Drops the held mouse button, so it does not carry over into a later test.
    Input::Reset();
}

} // namespace
} // namespace ih::test
