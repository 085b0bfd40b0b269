// The real truck templates in the project's collision matrix: what a truck must run into it still
// runs into (with the damage that brings), and the trigger pairs nothing reacts to are not formed.
#include "TruckWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ih::test {
namespace {

using FirePointType = GameEnums::FirePointType;
using Model = GameEnums::Truck;

/// What the physics world tells an object: the names of the objects it met and of the triggers it
/// entered and left.
class MetLog final : public Component {
    IH_COMPONENT(MetLog)
public:
    std::vector<std::string> met, entered, left;
    void OnCollisionEnter(const Collision& c) override { met.push_back(c.gameObject->name()); }
    void OnTriggerEnter(Collider* other) override { entered.push_back(Owner(other)); }
    void OnTriggerExit(Collider* other) override { left.push_back(Owner(other)); }
    bool Met(const std::string& name) const { return std::find(met.begin(), met.end(), name) != met.end(); }
    int Entered(const std::string& name) const {
        return int(std::count(entered.begin(), entered.end(), name));
    }
    int Left(const std::string& name) const { return int(std::count(left.begin(), left.end(), name)); }

private:
    // A truck's colliders sit on its body model: name the truck.
    static std::string Owner(Collider* c) {
        Rigidbody* body = c->attachedRigidbody();
        return body ? body->gameObject()->name() : c->gameObject()->name();
    }
};

class TruckContactTest : public TruckWorld {
protected:
    void SetUp() override {
        TruckWorld::SetUp();
        WakePools();
    }
    /// A truck from `templateName` (on its own layer) or from the base put on `layer`, at `position`
    /// facing +z, with a log of what it meets.
    Truck* Spawn(const char* templateName, const char* name, const Vec3& position,
                 const char* layer = nullptr) {
        GameObject* go = Instantiate(TemplateRef{templateName});
        if (!go) return nullptr;
        go->SetName(name);
        if (layer) {
            go->SetLayer(Layer(layer));
            // The body was filtered with the layer it was made on: add it again.
            go->GetComponent<Rigidbody>()->SetEnabled(false);
            go->GetComponent<Rigidbody>()->SetEnabled(true);
        }
        go->transform()->SetPosition(position);
        Truck* truck = go->GetComponent<Truck>();
        truck->SetTruckData(DataFor(Model::GAZ, FirePointType::D_FPType));
        truck->SetUpTruck();
        go->AddComponent<MetLog>();
        return truck;
    }
    static MetLog* LogOf(Component* c) { return c->gameObject()->GetComponent<MetLog>(); }
    /// Drives `truck` at `speed` m/s along z for up to `ticks` ticks or until `done`.
    template <class F> static void DriveUntil(Truck* truck, float speed, int ticks, F done) {
        for (int i = 0; i < ticks && !done(); ++i) {
            Vec3 v = truck->rigidbody()->velocity();
            truck->rigidbody()->SetVelocity(Vec3(v.x, v.y, speed));
            Ticks(1);
        }
    }
    /// Manifolds with contact points that have a trigger on one side.
    static int TriggerManifolds() {
        btDispatcher* d = PhysicsWorld::Get().bullet()->getDispatcher();
        int n = 0;
        for (int i = 0; i < d->getNumManifolds(); ++i) {
            const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            const bool trigger =
                m->getBody0()->hasContactResponse() == false || !m->getBody1()->hasContactResponse();
            n += trigger && m->getNumContacts() > 0;
        }
        return n;
    }
    static GameObject* Block(const char* name, const char* layer, const Vec3& at, const Vec3& size) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(Layer(layer));
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
};

TEST_F(TruckContactTest, TrucksRamEachOtherAndBothHearOfIt) {
    Truck* player = Spawn("PlayerTruck", "Player", Vec3(0, 0.3f, 0));
    Truck* enemy = Spawn("TruckBase", "Enemy", Vec3(0, 0.3f, 14), "Enemy");
    ASSERT_TRUE(player && enemy);
    Ticks(50); // both settle on their wheels
    DriveUntil(player, 12, 150, [&] { return LogOf(player)->Met("Enemy"); });
    EXPECT_TRUE(LogOf(player)->Met("Enemy"));
    EXPECT_TRUE(LogOf(enemy)->Met("Player"));
    Ticks(5);
    EXPECT_GT(enemy->rigidbody()->velocity().z, 1.f) << "the rammed truck was pushed";
}

// What a truck drives into, each struck at speed: it stops against it, hears of it, and a hit on
// scenery (no rigid body) costs condition.
TEST_F(TruckContactTest, TrucksStopAgainstRoadblocksObstaclesAndPropsAsBefore) {
    struct Case {
        const char* what;
        const char* layer; // of the truck; null: the player's own template
        const char* met;   // name of the object it must meet
        bool damaged;
    };
    const Case cases[] = {
        {"roadblock", nullptr, "Block3", true},    {"roadblock", "Enemy", "Block3", true},
        {"barrier", nullptr, "Barrier", true},     {"barrier", "Enemy", "Barrier", true},
        {"barrel", nullptr, "Prop_Barrel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.layer ? " / enemy" : " / player"));
        GameObject* target = nullptr;
        if (std::string(c.what) == "roadblock") {
            target = Instantiate(TemplateRef{"RoadBlock"});
            ASSERT_TRUE(target);
            target->transform()->SetPosition(Vec3(0, 0, 20)); // its trigger reaches 115 m back from here
            target->AddComponent<MetLog>();
        } else if (std::string(c.what) == "barrier") {
            target = Block("Barrier", "Obstacle", Vec3(-2, 1, 20), Vec3(6, 2, 1));
        } else {
            target = Instantiate(TemplateRef{"Prop_Barrel"});
            ASSERT_TRUE(target);
            target->SetName("Prop_Barrel");
            target->transform()->SetPosition(Vec3(-1.6f, 0, 20));
        }
        Truck* truck = c.layer ? Spawn("TruckBase", "Truck", Vec3(-2, 0.3f, 0), c.layer)
                               : Spawn("PlayerTruck", "Truck", Vec3(-2, 0.3f, 0));
        ASSERT_TRUE(truck);
        EntityCondition* condition = truck->trucksCondition.Get();
        ASSERT_TRUE(condition);
        Ticks(50);
        const float before = condition->currentCondition();
        DriveUntil(truck, 15, 150, [&] { return LogOf(truck)->Met(c.met); });
        EXPECT_TRUE(LogOf(truck)->Met(c.met));
        if (c.damaged) {
            EXPECT_LT(condition->currentCondition(), before);
            Ticks(20);
            EXPECT_LT(truck->transform()->position().z, 20.f) << "it did not pass through";
        }
        if (MetLog* block = target->GetComponent<MetLog>()) {
            EXPECT_GE(block->Entered("Truck"), 1) << "the roadblock's trigger saw the truck come";
        }
        target->SetActive(false);
        truck->gameObject()->SetActive(false);
        Ticks(1);
    }
}

TEST_F(TruckContactTest, RoadTileTriggersHearOnlyThePlayerAndMakeNoContactPoints) {
    GameObject* tile = Instantiate(TemplateRef{"Desert_DoubleRoad_Middle"});
    ASSERT_TRUE(tile);
    auto* tileLog = tile->AddComponent<MetLog>();
    GameObject* gate = Instantiate(TemplateRef{"RoadBlock"});
    ASSERT_TRUE(gate);
    gate->transform()->SetPosition(Vec3(0, 0, 100)); // its trigger reaches back to z = -12.5
    auto* gateLog = gate->AddComponent<MetLog>();
    Truck* player = Spawn("PlayerTruck", "Player", Vec3(-3, 0.3f, 20));
    Truck* enemy = Spawn("TruckBase", "Enemy", Vec3(3, 0.3f, 20), "Enemy");
    GameObject* barrel = Instantiate(TemplateRef{"Prop_Barrel"});
    ASSERT_TRUE(player && enemy && barrel);
    barrel->SetName("Prop_Barrel");
    barrel->transform()->SetPosition(Vec3(8, 0, 20));
    Ticks(60);
    // The tile hears each part of the player's body once, nothing of the enemy or the prop.
    EXPECT_EQ(tileLog->Entered("Player"), 2);
    EXPECT_EQ(tileLog->Entered("Enemy"), 0);
    EXPECT_EQ(tileLog->Entered("Prop_Barrel"), 0);
    EXPECT_EQ(LogOf(enemy)->Entered(tile->name()), 0);
    // The roadblock's trigger (40 x 115 m back from the gate) covers both trucks: it hears both.
    EXPECT_EQ(gateLog->Entered("Player"), 2);
    EXPECT_EQ(gateLog->Entered("Enemy"), 2);
    EXPECT_EQ(TriggerManifolds(), 0) << "trigger pairs only know that they overlap";
    EXPECT_EQ(tileLog->Left("Player") + gateLog->Left("Enemy"), 0);
    // Leaving: the player backs out of the tile's trigger; the enemy drives out of the roadblock's.
    player->transform()->SetPosition(Vec3(-3, 0.3f, -200));
    enemy->transform()->SetPosition(Vec3(3, 0.3f, 400));
    Ticks(2);
    EXPECT_EQ(tileLog->Left("Player"), 2);
    EXPECT_EQ(gateLog->Left("Enemy"), 2);
    EXPECT_EQ(gateLog->Left("Player"), 2);
}

} // namespace
} // namespace ih::test
