/*
 * Checks how touches, buttons and keys become steering, targets and boosts for the player's truck,
 * and how the player and the chase camera are created and moved. InputTest calls the input handler
 * directly, with a camera looking down at known spots; TouchAreasTest adds a canvas and an input
 * system, so posted pointer events reach the same handler through the frame loop.
 * StartUpdateInputs takes the player and camera from PlayerHandler's static fields, so the fixture
 * fills those before a test starts the inputs. SpawnerTest builds no input handler and exercises
 * PlayerHandler itself.
 */
#include "PlayerWorld.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/TargetData.h"
#include "game/vehicle/InputHandler.h"

#include <cmath>

namespace ih::test {
namespace {

using Group = GameEnums::TrackingGroup;

/// A player truck on flat ground, a camera looking straight down and an input handler that
/// casts against Ground and Enemy.
class InputTest : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        Screen::SetSize(1280, 720);
        // The event system is reached through static calls, so it is reset here and again in
        // TearDown to keep one test's state out of the next.
        EventSystem::Reset();
        MakeGround();
        player = MakePlayer(Vec3(0, 0.3f, 50));
        ASSERT_NE(player, nullptr);
        GameObject* camGo = GameObject::Create("Camera");
        cam = camGo->AddComponent<Camera>();
        LookDownFrom(Vec3(7, 30, 60));
        input = GameObject::Create("Input")->AddComponent<InputHandler>();
        input->groundMask.value = LayerMask::GetMask({"Ground"});
        // Because the mask takes in the Player layer, it does not rule out objects on that layer;
        // leaving the own truck untargeted is then up to the handler.
        input->damageableMask.value = LayerMask::GetMask({"Enemy", "Player"});
        PlayerHandler::Camera = cam;
        PlayerHandler::PlayerInstance = player;
    }
    void TearDown() override {
        EventSystem::Reset();
        PlayerWorld::TearDown();
    }
    // Pitching the camera by 90 degrees points it along -y, so the ray through the screen's centre
    // comes down right below `at`. Tests can therefore use the x and z they pass in as the
    // expected hit.
    void LookDownFrom(const Vec3& at) {
        cam->transform()->SetPosition(at);
        cam->transform()->SetRotation(Math::Euler(90, 0, 0));
    }
    // The sizes become floats before the division, so an odd size would keep its half pixel. At
    // 1280 by 720 this is (640, 360).
    static Vec3 Centre() { return Vec3(float(Screen::width()) / 2, float(Screen::height()) / 2, 0); }

    Player* player = nullptr;
    Camera* cam = nullptr;
    InputHandler* input = nullptr;
};

TEST_F(InputTest, GroundTouchSetsOnlyTheSeekPointsX) {
    input->player = player;
    input->playerCamera = cam;
    // The ray comes down at x 7, z 60, yet only the 7 is stored. The depth is worked out in the
    // update step from the truck's position, so z must stay 0 here.
    input->SetSeekPointPosition(Centre());
    EXPECT_NEAR(input->seekPointPosition.x, 7, 1e-3f);
    EXPECT_EQ(input->seekPointPosition.y, 0.f);
    EXPECT_EQ(input->seekPointPosition.z, 0.f);

    // Nothing within 200 m (looking up, or ground too far below): x stays.
    cam->transform()->SetRotation(Math::Euler(-90, 0, 0));
    input->SetSeekPointPosition(Centre());
    EXPECT_NEAR(input->seekPointPosition.x, 7, 1e-3f);
    // From 250 m up the ground lies 50 m beyond the ray's reach. The new camera x of -30 makes a
    // wrongly accepted hit visible, since x would no longer be 7.
    LookDownFrom(Vec3(-30, 250, 60));
    input->SetSeekPointPosition(Centre());
    EXPECT_NEAR(input->seekPointPosition.x, 7, 1e-3f);
}

TEST_F(InputTest, SeekPointRunsTwentyMetresAheadAtHeightZero) {
    // Raised ground: the hit is above 0, the seek point is not.
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->SetLayer(Layer("Ground"));
    // The box is 2 m high around y 4, so its top is at 5, right under the camera at (7, 30, 60).
    // The ray meets the ramp before the ground.
    ramp->transform()->SetPosition(Vec3(7, 4, 60));
    ramp->AddComponent<BoxCollider>()->SetSize(Vec3(4, 2, 4));
    input->StartUpdateInputs();
    EXPECT_EQ(input->player.Get(), player);
    EXPECT_EQ(input->playerCamera.Get(), cam);
    input->SetSeekPointPosition(Centre());
    EXPECT_NEAR(input->seekPointPosition.x, 7, 1e-3f);
    // One step is run by hand, without a frame, and carries the stored x over to the seek point
    // object.
    input->UpdateInputsOnce();
    const Vec3 seek = player->seekPoint->transform()->position();
    EXPECT_NEAR(seek.x, 7, 1e-3f);
    EXPECT_EQ(seek.y, 0.f);
    EXPECT_NEAR(seek.z, player->transform()->position().z + 20, 1e-3f);
    // The driving step ran: two drive-input increments.
    EXPECT_NEAR(player->movingForce, 0.0002f, 1e-7f);
}

TEST_F(InputTest, TargetRayPicksEnemiesButNotTheOwnTruckOrBodilessThings) {
    input->StartUpdateInputs();
    // Straight over the player's own truck.
    LookDownFrom(player->transform()->position() + Vec3(0, 20, 0));
    input->SetUpPlayersTarget(Centre(), Group::FirstTrackingGroup);
    EXPECT_FALSE(player->FirstTrackingGroupsTarget->target_rigidbody);
    // A damageable box without a body.
    GameObject* wall = GameObject::Create("Wall");
    // The wall is on a layer the mask accepts and right under the camera, which leaves the missing
    // body as the reason it is not picked.
    wall->SetLayer(Layer("Enemy"));
    wall->transform()->SetPosition(Vec3(40, 1, 40));
    wall->AddComponent<BoxCollider>()->SetSize(Vec3(2));
    LookDownFrom(Vec3(40, 20, 40));
    input->SetUpPlayersTarget(Centre(), Group::FirstTrackingGroup);
    EXPECT_FALSE(player->FirstTrackingGroupsTarget->target_rigidbody);
    // An enemy.
    EntityCondition* enemy = MakeEnemy(Vec3(-40, 1, 40));
    LookDownFrom(Vec3(-40, 20, 40));
    input->SetUpPlayersTarget(Centre(), Group::FirstTrackingGroup);
    EXPECT_EQ(player->FirstTrackingGroupsTarget->target_condition.Get(), enemy);
}

TEST_F(InputTest, BoostButtonsAndKeysHoldTheBoosts) {
    GameObject* f = GameObject::Create("Forward");
    GameObject* b = GameObject::Create("Backward");
    Controls controls;
    controls.forwardBoost = f->AddComponent<Button>();
    controls.backwardBoost = b->AddComponent<Button>();
    input->SetUpControlsUI(controls);
    // A second listener per button would make one press act twice, so repeating the set-up must
    // leave the count at one.
    input->SetUpControlsUI(controls); // bound once
    EXPECT_EQ(controls.forwardBoost->onPress.listenerCount(), 1u);
    controls.forwardBoost->onPress.Invoke();
    controls.backwardBoost->onPress.Invoke();
    EXPECT_TRUE(input->forwardBoosted);
    EXPECT_TRUE(input->backwardBossted);
    controls.forwardBoost->onRelease.Invoke();
    controls.backwardBoost->onRelease.Invoke();
    // Held combines the button flags with the keyboard. The buttons are released before the key
    // cases below, so there the keys alone decide the answer.
    EXPECT_FALSE(input->ForwardBoostHeld());
    EXPECT_FALSE(input->BackwardBoostHeld());

    struct Case {
        KeyCode key;
        bool forward, backward;
    } cases[] = {{KeyCode::W, true, false},
                 {KeyCode::UpArrow, true, false},
                 {KeyCode::S, false, true},
                 {KeyCode::DownArrow, false, true},
                 {KeyCode::A, false, false}};
    // Both keys of each direction are tried, and A stands for a key that must do neither. The
    // release is checked within each round, so a key left down cannot satisfy the next row.
    for (const Case& c : cases) {
        Input::PostKey(c.key, true);
        // A posted key is taken in by this update, so the press and the release each need one
        // before the held state is read.
        Input::Update();
        EXPECT_EQ(input->ForwardBoostHeld(), c.forward) << int(c.key);
        EXPECT_EQ(input->BackwardBoostHeld(), c.backward) << int(c.key);
        Input::PostKey(c.key, false);
        Input::Update();
        EXPECT_FALSE(input->ForwardBoostHeld() || input->BackwardBoostHeld());
    }
}

TEST_F(InputTest, DestroyedHandlerLeavesTheButtonsAlone) {
    Controls controls;
    controls.forwardBoost = GameObject::Create("Forward")->AddComponent<Button>();
    controls.backwardBoost = GameObject::Create("Backward")->AddComponent<Button>();
    controls.parkingBrake = GameObject::Create("Brake")->AddComponent<Button>();
    input->SetUpControlsUI(controls);
    input->StartUpdateInputs();
    EXPECT_EQ(controls.parkingBrake->onClick.listenerCount(), 1u);
    GameObject::Destroy(input->gameObject());
    // The destruction is given a frame to take effect before the listeners are counted.
    Frames(1);
    // The buttons outlive the handler. A listener left on them would call into a destroyed object
    // at the next press, so press, release and the brake's click must all be unbound.
    for (Button* b : {controls.forwardBoost.Get(), controls.backwardBoost.Get()}) {
        EXPECT_EQ(b->onPress.listenerCount(), 0u);
        EXPECT_EQ(b->onRelease.listenerCount(), 0u);
    }
    EXPECT_EQ(controls.parkingBrake->onClick.listenerCount(), 0u);
}

TEST_F(InputTest, HeldForwardBoostSpeedsTheTruckUp) {
    Frames(10); // settle on the ground
    input->StartUpdateInputs();
    const float before = player->truck->RelativeVelocity();
    // The starting speed is read just before the boost, so settling on the ground does not count
    // towards the gain.
    input->StartForwardBoost();
    Frames(15);
    EXPECT_GT(player->truck->RelativeVelocity(), before + 5);
}

/// The chase screen: a move area on the left half, a fire area on the right half, and a button
/// inside the move area.
class TouchAreasTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        Controls c;
        // The anchors are shares of the canvas width: on a 1280 wide screen the move area spans x
        // 0 to 640 and the fire area 640 to 1280.
        c.moveArea = Area(canvas, "MoveArea", 0, 0.5f);
        c.fireArea = Area(canvas, "FireArea", 0.5f, 1);
        GameObject* brake = GameObject::Create("Brake");
        brake->transform()->SetParent(c.moveArea->transform(), false);
        auto* r = brake->AddComponent<RectTransform>();
        // Equal anchors pin the button to one point, the middle of the move area, and sizeDelta
        // then gives its full size. That puts its centre at (320, 360), which the widget test
        // taps.
        r->anchorMin = r->anchorMax = Vec2(0.5f, 0.5f);
        r->sizeDelta = Vec2(100, 100);
        brake->AddComponent<Image>();
        c.parkingBrake = brake->AddComponent<Button>();
        input->SetUpControlsUI(c);
        input->StartUpdateInputs();
        EngineLoop::AddSystem(&m_input);
    }
    void TearDown() override {
        // The loop was given the address of a member of this fixture, so it must let go of it
        // before the fixture is destroyed.
        EngineLoop::RemoveSystem(&m_input);
        InputTest::TearDown();
    }
    static RectTransform* Area(GameObject* canvas, const char* name, float from, float to) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(canvas->transform(), false);
        auto* r = go->AddComponent<RectTransform>();
        r->anchorMin = Vec2(from, 0);
        r->anchorMax = Vec2(to, 1);
        // With no extra size the rectangle is exactly the span between its anchors.
        r->sizeDelta = Vec2(0);
        return r;
    }
    // The pointer stays down for `frames` frames so that the loop sees it held. The frames after
    // the release let it be processed, so a later tap can use pointer 1 again.
    static void Tap(const Vec2& at, int frames = 2) {
        Input::PostPointerDown(1, at);
        Frames(frames);
        Input::PostPointerUp(1, at);
        Frames(2);
    }

private:
    InputSystem m_input;
};

TEST_F(TouchAreasTest, MoveAreaTouchSteersAndFireAreaTouchTargets) {
    // The camera straight over the point 7 m right of the truck: the left quarter of the screen
    // shows ground to the left of that.
    const Vec2 left(320, 200);
    RaycastHit hit;
    const Ray ray = cam->ScreenPointToRay(left);
    // The expected point comes from the test's own ray, with the ground mask and a reach of 200 m.
    // It is an ASSERT because a miss would leave nothing to compare with.
    ASSERT_TRUE(Physics::Raycast(ray.origin, ray.direction, hit, 200, LayerMask::GetMask({"Ground"})));
    Tap(left);
    EXPECT_NEAR(input->seekPointPosition.x, hit.point.x, 1e-3f);
    // The touch is at y 200 and the area's centre at 360, so the offset is negative: screen y
    // counts upwards.
    EXPECT_LT(input->moveAreaTouchPosition.y, 0); // below the area's centre

    // An enemy under the right half of the screen.
    const Vec3 onGround = cam->ScreenPointToRay(Vec2(960, 360)).GetPoint(29);
    EntityCondition* enemy = MakeEnemy(Vec3(onGround.x, 1, onGround.z));
    Tap(Vec2(960, 360));
    EXPECT_EQ(player->FirstTrackingGroupsTarget->target_condition.Get(), enemy);
    // A finger held on it re-targets it every frame; its listeners stay single.
    Input::PostPointerDown(2, Vec2(960, 360));
    Frames(10);
    // Targeting puts three handlers on this event. Ten frames of picking the same enemy without
    // removing the old ones would pile up many more.
    EXPECT_EQ(enemy->OnZeroCondition.count(), 3u);
}

TEST_F(TouchAreasTest, TwoFingersSteerAndTargetInTheSameFrame) {
    const Vec2 ground(160, 120), aim(960, 360);
    RaycastHit hit;
    const Ray ray = cam->ScreenPointToRay(ground);
    ASSERT_TRUE(Physics::Raycast(ray.origin, ray.direction, hit, 200, LayerMask::GetMask({"Ground"})));
    const Vec3 onGround = cam->ScreenPointToRay(aim).GetPoint(29);
    EntityCondition* enemy = MakeEnemy(Vec3(onGround.x, 1, onGround.z));
    // Both fingers go down before the one frame that follows, under different pointer ids. If a
    // frame handled a single pointer, either the seek point or the target below would be
    // unchanged.
    Input::PostPointerDown(4, ground);
    Input::PostPointerDown(5, aim);
    Frames(1);
    EXPECT_NEAR(input->seekPointPosition.x, hit.point.x, 1e-3f);
    EXPECT_EQ(player->FirstTrackingGroupsTarget->target_condition.Get(), enemy);
}

TEST_F(TouchAreasTest, PressesOnWidgetsDoNotReachTheScene) {
    const float before = input->seekPointPosition.x;
    // The brake button sits in the middle of the move area (a quarter across the screen).
    Tap(Vec2(320, 360));
    EXPECT_EQ(input->seekPointPosition.x, before);
    // ...and the press braked the truck.
    EXPECT_FLOAT_EQ(player->GetComponent<Rigidbody>()->drag(), Truck::kBrakeDrag);
}

/// The chase camera routine and the player spawner.
class SpawnerTest : public PlayerWorld {
protected:
    // The templates are given by name and looked up when CreatePlayer and CreateCamera run, so a
    // test can still change a name after this call. The starting force of 12 returns as the
    // expected speed.
    PlayerHandler* MakeHandler() {
        auto* h = GameObject::Create("PlayerHandler")->AddComponent<PlayerHandler>();
        h->playerTemplate.name = "ChasePlayerTruck";
        h->cameraTemplate.name = "ChaseCamera";
        h->seekPoint.name = "SeekPointMarker";
        h->targetPoint.name = "TargetPointMarker";
        h->playerStartingForce = 12;
        return h;
    }
};

TEST_F(SpawnerTest, FollowingAndStaticCameraTargets) {
    // The following rows fit the truck's x minus 20, held between -26 and -18: -4 gives -24, while
    // 3 would give -17 and is held at -18. Height is then 50. In static mode x is -24 and y 57
    // wherever the truck is; z is the truck's in both modes.
    struct Case {
        float playerX;
        bool staticMode;
        Vec3 expected;
    } cases[] = {
        {0, false, {-20, 50, 300}}, {10, false, {-18, 50, 300}}, {-10, false, {-26, 50, 300}},
        {3, false, {-18, 50, 300}}, {-4, false, {-24, 50, 300}}, {0, true, {-24, 57, 300}},
        {10, true, {-24, 57, 300}},
    };
    for (const Case& c : cases) {
        const Vec3 t = PlayerHandler::CameraTarget(Vec3(c.playerX, 1.2f, 300), c.staticMode);
        EXPECT_FLOAT_EQ(t.x, c.expected.x) << c.playerX << " " << c.staticMode;
        EXPECT_FLOAT_EQ(t.y, c.expected.y);
        EXPECT_FLOAT_EQ(t.z, c.expected.z);
    }
}

TEST_F(SpawnerTest, CameraClosesTenPercentOfTheGapPerPhysicsTick) {
    PlayerHandler* h = MakeHandler();
    GameObject* cam = GameObject::Create("Cam");
    GameObject* truck = GameObject::Create("Truck");
    truck->transform()->SetPosition(Vec3(0, 0, 100));
    h->camera_transform = cam;
    h->player = truck;
    // With the truck at z 100 the target is (-20, 50, 100). A tenth of the way there from the
    // origin is (-2, 5, 10), and the full target is kept in newCamPos.
    const Vec3 step = h->NextCameraPosition(Vec3(0), truck->transform()->position());
    ExpectNear(step, Vec3(-2, 5, 10), 1e-4f);
    ExpectNear(h->newCamPos, Vec3(-20, 50, 100), 1e-4f);

    h->StartUpdateCamera();
    const Vec3 target(-20, 50, 100);
    for (int tick = 1; tick <= 5; ++tick) {
        EngineLoop::RunFrame(Time::fixedDeltaTime()); // one physics tick per frame
        // Each tick leaves nine tenths of the remaining gap, so 0.9 to the power of the ticks is
        // left: after two ticks 0.81, with the camera 19 percent of the way.
        const float share = std::pow(0.9f, float(tick));
        ExpectNear(cam->transform()->position(), target * (1 - share), 1e-3f);
    }
    // Toggled to static: heads for (-24, 57) from where it is, still 10 percent per tick.
    PlayerHandler::staticCamera = true;
    const Vec3 from = cam->transform()->position();
    const Vec3 staticTarget(-24, 57, 100);
    for (int tick = 1; tick <= 3; ++tick)
        EngineLoop::RunFrame(Time::fixedDeltaTime());
    // The step computed before the toggle still lands first.
    const Vec3 afterFollow = Math::Lerp(from, target, 0.1f);
    // Of the three ticks, the first still follows the old target and two head for the static one.
    // Those two leave 0.9 * 0.9 = 0.81 of the gap, hence the share of 0.19.
    ExpectNear(cam->transform()->position(), Math::Lerp(afterFollow, staticTarget, 1 - 0.81f), 1e-3f);
}

TEST_F(SpawnerTest, CreatePlayerPublishesTheTruckAndGivesItTheStartSpeed) {
    GameObject* scene = GameObject::Create("Scene");
    // The turn makes the scene's forward differ from world +z, so the expected velocity of (12, 0,
    // 0) shows that the start direction follows the scene.
    scene->transform()->SetRotation(Math::Euler(0, 90, 0)); // forward is world +x
    PlayerHandler* h = MakeHandler();
    h->CreatePlayer();
    h->CreateCamera();
    Player* p = PlayerHandler::PlayerInstance.Get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->name(), "ChasePlayerTruck(Clone)");
    EXPECT_EQ(p->transform()->parent(), scene->transform());
    EXPECT_EQ(h->player.Get(), p->gameObject());
    EXPECT_EQ(h->player_rigidbody.Get(), p->GetComponent<Rigidbody>());
    ASSERT_TRUE(p->seekPoint);
    ASSERT_TRUE(p->targetPoint);
    EXPECT_EQ(p->seekPoint->name(), "SeekPointMarker(Clone)");
    // The marker starts hidden because there is no target yet.
    EXPECT_FALSE(p->targetPoint->activeSelf());
    // At once, and mass ignored.
    ExpectNear(h->player_rigidbody->velocity(), Vec3(12, 0, 0), 1e-3f);
    ASSERT_TRUE(PlayerHandler::Camera);
    EXPECT_EQ(h->camera_transform.Get(), PlayerHandler::Camera->gameObject());
    EXPECT_EQ(PlayerHandler::Camera->transform()->parent(), scene->transform());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SpawnerTest, MissingTemplatesAreReportedNotFatal) {
    PlayerHandler* h = MakeHandler();
    h->playerTemplate.name = "NoSuchTruck";
    h->cameraTemplate.name = "NoSuchCamera";
    h->CreatePlayer();
    h->CreateCamera();
    // The camera routine is started with neither a truck nor a camera, and the frames that follow
    // check that it copes with both being absent.
    h->StartUpdateCamera();
    Frames(3);
    EXPECT_FALSE(h->player);
    EXPECT_GT(Errors(), 0);
}

} // namespace
} // namespace ih::test
