// 50 trucks on four raycast wheels each, driving in circles on flat ground for 10 s of physics
// ticks: our RaycastWheel over the engine's physics, against the same trucks built as Bullet's own
// btRaycastVehicle. Both sides: same mass, chassis, wheel mounts, suspension travel and wheel
// radius, spring rate and damping, drive force and steering. The drive is gentle enough that no
// truck leans a wheel off the ground: a wheel in the air skips its force pass, so both sides only
// do the same work while all 200 wheels touch the ground at every tick, which each side counts (a
// side that loses a wheel reports an error instead of a time).
#include "bench/Ratios.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/UpdateManager.h"
#include "game/vehicle/RaycastWheel.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace ih {
namespace {

// 500 ticks of 0.02 s make the 10 s. Both sides take these constants, so a change here alters both
// alike.
constexpr int kTrucks = 50;
constexpr int kTicks = 500; // 10 s
constexpr float kDt = 0.02f;
constexpr float kMass = 1500;
const Vec3 kChassisHalf(0.9f, 0.3f, 2.0f);
constexpr float kChassisY = 0.5f; // chassis centre above the truck's origin
constexpr float kMountY = 0.15f;  // wheel mounts above the truck's origin
constexpr float kMountX = 0.8f, kMountZ = 1.4f;
constexpr float kRadius = 0.4f, kTravel = 0.3f;
constexpr float kSpringForce = 12000; // at full compression of the 0.7 m ray
constexpr float kDamp = 3000;
constexpr float kDrive = 300; // per wheel, N
constexpr float kSteerDegrees = 10;
constexpr float kStartY = 0.34f; // close to rest

// Ten trucks to a row, five rows, 30 m apart and centred on the origin. Truck 23 stands at x = 3 *
// 30 - 135 = -45, z = 2 * 30 - 60 = 0; the division i / 10 has to stay an integer one.
Vec3 Slot(int i) {
    return Vec3(float(i % 10) * 30 - 135, kStartY, float(i / 10) * 30 - 60);
}
// The two front mounts come first. Both sides steer by index (k < 2), so this order must hold.
const Vec3 kMounts[4] = {{-kMountX, kMountY, kMountZ},
                         {kMountX, kMountY, kMountZ},
                         {-kMountX, kMountY, -kMountZ},
                         {kMountX, kMountY, -kMountZ}};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Builds the scene anew and appends the wheels truck by truck. The pointers are for use up to
// EngineLoop::Shutdown only.
void BuildOurs(std::vector<RaycastWheel*>& wheels) {
    SceneManager::CreateEmptyScene("wheels");
    // The benchmark finds this object by its name and calls its FixedUpdate by hand.
    GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(8);
    // The box is 1 m thick, so its centre at -0.5 puts the surface at y = 0, as on the Bullet
    // side.
    ground->transform()->SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vec3(1000, 1, 1000));
    for (int i = 0; i < kTrucks; ++i) {
        GameObject* truck = GameObject::Create("Truck");
        truck->transform()->SetPosition(Slot(i));
        auto* body = truck->AddComponent<Rigidbody>();
        body->SetMass(kMass);
        body->SetAngularDrag(0); // Bullet's vehicle has no damping either
        // The collider sits on a child raised by kChassisY, which leaves the truck's origin as the
        // reference for the wheel mounts.
        GameObject* chassis = GameObject::Create("Chassis");
        chassis->transform()->SetParent(truck->transform(), false);
        chassis->transform()->SetLocalPosition(Vec3(0, kChassisY, 0));
        chassis->AddComponent<BoxCollider>()->SetSize(kChassisHalf * 2.f);
        for (int k = 0; k < 4; ++k) {
            GameObject* w = GameObject::Create("Wheel");
            w->transform()->SetParent(truck->transform(), false);
            w->transform()->SetLocalPosition(kMounts[k]);
            auto* wheel = w->AddComponent<RaycastWheel>();
            // The mask has to name the layer given to the ground above; bit 8 stands for layer 8.
            wheel->interactibleWith.value = 1u << 8;
            wheel->wheelRadius = kRadius;
            wheel->suspensionRange = kTravel;
            wheel->suspensionForce = kSpringForce;
            wheel->suspensionDamp = kDamp;
            wheel->compressionFrictionFactor = 0.5f;
            wheel->sidewaysFriction = 2000;
            wheel->sidewaysDamp = 1000;
            wheel->forwardFriction = 5;
            wheel->parentRigidbody = body;
            wheel->motorTorque = kDrive;
            wheel->steerAngle = k < 2 ? kSteerDegrees : 0;
            wheels.push_back(wheel);
        }
    }
}

void BM_Wheels50_RaycastWheel(benchmark::State& state) {
    // The best run is the one least disturbed by the rest of the machine; the large start value
    // gives way to the first run.
    double best = 1e9;
    int grounded = 0;
    for (auto _ : state) {
        std::vector<RaycastWheel*> wheels;
        BuildOurs(wheels);
        auto* manager = GameObject::Find("UpdateManager")->GetComponent<UpdateManager>();
        PhysicsWorld& world = PhysicsWorld::Get();
        // Called before the clock starts, so its work on the freshly built scene is not charged to
        // the ticks.
        world.Sync();
        auto t0 = std::chrono::steady_clock::now();
        long groundedTicks = 0;
        for (int t = 0; t < kTicks; ++t) {
            // The manager's pass comes before the step, so forces added during it act in the same
            // tick.
            manager->FixedUpdate();
            world.FixedStep(kDt);
            // The contact count runs inside the clock on both sides, so neither gains by it.
            for (const RaycastWheel* w : wheels)
                groundedTicks += w->IsGrounded();
        }
        auto t1 = std::chrono::steady_clock::now();
        // With manual time only the ticks are reported; building the trucks and shutting down are
        // left out.
        state.SetIterationTime(Seconds(t0, t1));
        best = std::min(best, Seconds(t0, t1) / kTicks);
        // The wheels are read here because the scene is shut down right after.
        grounded = int(std::count_if(wheels.begin(), wheels.end(), [](auto* w) { return w->IsGrounded(); }));
        EngineLoop::Shutdown();
        // The full count is 50 * 4 * 500 = 100,000, so one wheel off the ground for one tick is
        // enough to fail.
        if (groundedTicks != long(kTrucks) * 4 * kTicks) {
            state.SkipWithError("a wheel left the ground: the two sides no longer do the same work");
            return;
        }
    }
    state.counters["grounded_wheels"] = grounded;
    bench::RecordOurs("wheels", best);
}
BENCHMARK(BM_Wheels50_RaycastWheel)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Members are destroyed in reverse order, so what the world points to (config, dispatcher,
// broadphase, solver) is declared before it, and bodies are declared after the shapes they use.
// The struct holds pointers into itself and must not be moved or copied.
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(500, 0.5f, 500)};
    btBoxShape chassisShape{btVector3(kChassisHalf.x, kChassisHalf.y, kChassisHalf.z)};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> chassis;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    BulletScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        btTransform g(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
        // Mass 0 makes the body static. There is no motion state, so its transform is set
        // directly.
        ground =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
        ground->setWorldTransform(g);
        world.addRigidBody(ground.get());
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btVector3 inertia;
        chassisShape.calculateLocalInertia(kMass, inertia);
        btRaycastVehicle::btVehicleTuning tuning;
        const float rayLength = kTravel + kRadius;
        // 12000 N over 0.7 m is about 17143 N/m; divided by 1500 kg this gives 11.43. Damping is
        // divided by the mass in the same way: 3000 / 1500 = 2.
        tuning.m_suspensionStiffness = kSpringForce / rayLength / kMass; // Bullet scales by the chassis mass
        tuning.m_suspensionCompression = kDamp / kMass;
        tuning.m_suspensionDamping = kDamp / kMass;
        // Bullet takes this one length in centimetres: 0.3 m becomes 30.
        tuning.m_maxSuspensionTravelCm = kTravel * 100;
        tuning.m_maxSuspensionForce = kSpringForce;
        tuning.m_frictionSlip = 1.2f;
        for (int i = 0; i < kTrucks; ++i) {
            Vec3 p = Slot(i) + Vec3(0, kChassisY, 0); // Bullet's body origin is its centre of mass
            auto body = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, &chassisShape, inertia));
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // A body that fell asleep would drop out of the simulation and make the run cheaper.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
            // Axis indices for right, up and forward: x, y and z.
            vehicle->setCoordinateSystem(0, 1, 2);
            for (int k = 0; k < 4; ++k) {
                // Mounts are relative to the centre of mass here: 0.15 - 0.5 = -0.35. With the
                // body at 0.84 the mount is at 0.49, the same height as 0.34 + 0.15 on our side.
                btVector3 mount(kMounts[k].x, kMounts[k].y - kChassisY, kMounts[k].z);
                vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), kTravel, kRadius, tuning,
                                  k < 2);
            }
            for (int k = 0; k < 4; ++k)
                vehicle->applyEngineForce(kDrive, k);
            // Wheels 0 and 1 are the front pair. Bullet wants radians, and like the engine force
            // the value stays set from step to step.
            vehicle->setSteeringValue(kSteerDegrees * Math::kDeg2Rad, 0);
            vehicle->setSteeringValue(kSteerDegrees * Math::kDeg2Rad, 1);
            // As an action the vehicle is updated by the world within each step, so the tick loop
            // never calls it.
            world.addAction(vehicle.get());
            // Moving the owners leaves the objects where they are, so the world's and the
            // vehicle's raw pointers stay valid.
            chassis.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
        }
    }
    // The world keeps raw pointers, so vehicles and bodies are taken out while they still exist,
    // the vehicles first because they refer to the bodies.
    ~BulletScene() {
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (auto& b : chassis)
            world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }
};

void BM_Wheels50_BulletRaycastVehicle(benchmark::State& state) {
    double best = 1e9;
    int grounded = 0;
    for (auto _ : state) {
        auto scene = std::make_unique<BulletScene>();
        auto t0 = std::chrono::steady_clock::now();
        long groundedTicks = 0;
        for (int t = 0; t < kTicks; ++t) {
            // With zero substeps Bullet advances exactly once by the time given, without
            // accumulating or interpolating, so a call equals one tick.
            scene->world.stepSimulation(kDt, 0, kDt);
            for (auto& v : scene->vehicles)
                for (int k = 0; k < v->getNumWheels(); ++k)
                    groundedTicks += v->getWheelInfo(k).m_raycastInfo.m_isInContact;
        }
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        best = std::min(best, Seconds(t0, t1) / kTicks);
        grounded = 0;
        for (auto& v : scene->vehicles)
            for (int k = 0; k < v->getNumWheels(); ++k)
                grounded += v->getWheelInfo(k).m_raycastInfo.m_isInContact;
        if (groundedTicks != long(kTrucks) * 4 * kTicks) {
            state.SkipWithError("a wheel left the ground: the two sides no longer do the same work");
            return;
        }
    }
    state.counters["grounded_wheels"] = grounded;
    // Stored under the same name as our side's figure and in the same unit, seconds per tick; the
    // ratio needs both.
    bench::RecordPeer("wheels", best);
}
BENCHMARK(BM_Wheels50_BulletRaycastVehicle)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ih
