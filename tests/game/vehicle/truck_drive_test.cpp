#include "TruckWorld.h"

#include <algorithm>
#include <cmath>

namespace ih::test {
namespace {

using DriveType = GameEnums::DriveType;
using FirePointType = GameEnums::FirePointType;
using Model = GameEnums::Truck;

class TruckDriveTest : public TruckWorld {
protected:
    void SetUp() override {
        TruckWorld::SetUp();
        WakePools();
    }
    /// Roll and pitch as the last physics step left them, degrees.
    static float Tilt(const Truck& t) {
        const Transform* tr = t.transform();
        return std::max(std::abs(std::asin(Math::Clamp(tr->right().y, -1.f, 1.f))),
                        std::abs(std::asin(Math::Clamp(tr->forward().y, -1.f, 1.f)))) *
               Math::kRad2Deg;
    }
};

// Every body on the real wheels, with the player's and the enemies' drive settings: boosted to
// speed, then full steering one way and the other. None may tip beyond what the clamp holds.
TEST_F(TruckDriveTest, EveryBodyStandsDrivesAndTurnsWithoutTipping) {
    const char* datas[] = {"PlayerTruckData", "EnemyTruckDataLight", "EnemyTruckDataMedium",
                           "EnemyTruckDataHeavy"};
    for (const char* dataName : datas) {
        SCOPED_TRACE(dataName);
        std::vector<Truck*> trucks;
        for (const auto& m : GameEnumTable<Model>::members) {
            auto data =
                std::static_pointer_cast<TruckData>(AssetDatabase::Load<TruckData>(dataName)->Clone());
            data->truckType = m.value;
            data->firePointType = FirePointType::DCMP_FPType;
            trucks.push_back(MakeTruck(data, Vec3(float(trucks.size()) * 40 - 140, 0.3f, 0)));
            ASSERT_TRUE(trucks.back());
        }
        Ticks(50);
        for (Truck* t : trucks) {
            // Six-wheelers sit a little nose-down: their wheels lie behind the centre of mass.
            EXPECT_NEAR(Tilt(*t), 0.f, 2.f) << EnumToName(t->truckData()->truckType) << " stands level";
            for (RaycastWheel* w : t->drivingWheels)
                EXPECT_TRUE(w->IsGrounded());
            // Resting on the springs within the height band, its chassis off the ground.
            EXPECT_GT(t->transform()->position().y, 0.05f);
            EXPECT_LT(t->transform()->position().y, 0.6f);
            t->LaunchTruck();
        }
        std::vector<float> maxTilt(trucks.size(), 0.f);
        std::vector<float> topSpeed(trucks.size(), 0.f);
        const int ticks = 350;
        for (int i = 0; i < ticks; ++i) {
            const float steer = i < 150 ? 0.f : i < 250 ? 1.f : -1.f;
            for (size_t k = 0; k < trucks.size(); ++k) {
                Truck* t = trucks[k];
                t->Moving(1);
                t->Steering(steer);
                if (i < 150) t->SetBoost(25);
                maxTilt[k] = std::max(maxTilt[k], Tilt(*t));
                topSpeed[k] = std::max(topSpeed[k], t->CurrentSpeed());
            }
            Ticks(1);
            EngineLoop::RunFrame(0); // the frame tick's clamp
        }
        for (size_t k = 0; k < trucks.size(); ++k) {
            SCOPED_TRACE(EnumToName(trucks[k]->truckData()->truckType));
            EXPECT_LE(maxTilt[k], 2 * std::asin(Truck::kMaxTilt) * Math::kRad2Deg);
            EXPECT_GT(topSpeed[k], 40.f);
            EXPECT_GT(trucks[k]->transform()->up().y, 0.95f);
            EXPECT_GT(trucks[k]->CurrentSpeed(), 10.f) << "still driving after the turns";
        }
        for (Truck* t : trucks) {
            t->truckData()->ReturnObjectsToPool(*t);
            t->gameObject()->SetActive(false);
        }
    }
}

} // namespace
} // namespace ih::test
