// The authored weapon content: every gun, fire point and projectile the data names has a template
// that builds into what the code expects, and the range scene plays.
#include "WeaponWorld.h"

#include "engine/core/RunReport.h"
#include "engine/core/Template.h"
#include "game/data/DataReturnerBase.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointSetUp.h"
#include "game/demos/ShootingRange.h"

#include <set>
#include <string>

namespace ih::test {
namespace {

using WeaponContentTest = WeaponWorld;

// The enum member's name is also the template's name, so a new gun needs a template spelled
// exactly like its member. None stands for an empty slot and is skipped.
TEST_F(WeaponContentTest, EveryGunTemplateCarriesItsGun) {
    for (const auto& m : EnumMembers<GameEnums::Gun>()) {
        if (m.value == GameEnums::Gun::None) continue;
        GameObject* go = Instantiate(AssetDatabase::FindTemplate(m.name));
        ASSERT_TRUE(go) << m.name;
        EXPECT_TRUE(FirePointSetUp::GunOn(go)) << m.name;
    }
}

// A gun configuration names its place by a GunLocation member, while a fire point knows its places
// by path text. A path that spells no member could never be matched by a configuration.
TEST_F(WeaponContentTest, FirePointTemplatesSpellGunLocationsAndCarryAngles) {
    for (const auto& m : EnumMembers<GameEnums::FirePointType>()) {
        GameObject* go = Instantiate(AssetDatabase::FindTemplate(m.name));
        ASSERT_TRUE(go) << m.name;
        auto* fp = go->GetComponent<FirePoint>();
        ASSERT_TRUE(fp) << m.name;
        std::set<std::string> groups;
        for (auto& p : fp->gunsPoints) {
            EXPECT_TRUE(EnumFromName<GameEnums::GunLocation>(p.locationPath))
                << m.name << " " << p.locationPath;
            EXPECT_TRUE(p.allowableAnglesOnPoint) << m.name << " " << p.locationPath;
            groups.insert(p.gunsLocation->transform()->parent()->gameObject()->name());
        }
        // The type's letters name its slot groups.
        const int bits = int(m.value);
        // Doors belongs to each type, and the low three bits add the rest. A type of value 3 must
        // have exactly Doors, Mount and Platform; a missing group fails as much as an extra one.
        std::set<std::string> expected{"Doors"};
        if (bits & 1) expected.insert("Mount");
        if (bits & 2) expected.insert("Platform");
        if (bits & 4) expected.insert("Container");
        EXPECT_EQ(groups, expected) << m.name;
    }
}

TEST_F(WeaponContentTest, EveryBattleUnitOfTheGunDataHasAProjectileTemplate) {
    WakeReturners();
    DataReturnersHolder* r = Data::dataReturnersHolder();
    ASSERT_TRUE(r);
    for (auto* returner : {r->TurretGunDataReturner.get(), r->RocketGunDataReturner.get()}) {
        ASSERT_TRUE(returner);
        EXPECT_EQ(returner->DataDictionary.size(), 27u) << returner->name();
        for (auto& [tag, data] : returner->DataDictionary) {
            // The dictionary holds its entries as a base type, and the cast gives null for one
            // that is not gun data.
            auto gun = std::dynamic_pointer_cast<GunData>(data);
            ASSERT_TRUE(gun) << tag;
            EXPECT_TRUE(AssetDatabase::FindTemplate(gun->battleUnit)) << tag << " " << gun->battleUnit;
        }
    }
}

// The counts only have to be above zero, so tuning the range does not break the test. Warnings may
// appear in the log, errors may not.
TEST_F(WeaponContentTest, RangeShootsHitsAndKillsWithoutErrors) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Range"));
    Frames(900); // 30 s
    nlohmann::json report;
    RunReport::FillSections(report);
    // The section is asserted first because reading a missing key would yield a JSON null, and
    // converting that to a number throws.
    ASSERT_TRUE(report.contains("range"));
    EXPECT_GT(report["range"]["shots"].get<uint64_t>(), 0u);
    EXPECT_GT(report["range"]["hits"].get<uint64_t>(), 0u);
    EXPECT_GT(report["range"]["kills"].get<uint64_t>(), 0u);
    for (const LogEntry& e : Debug::captured())
        EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

} // namespace
} // namespace ih::test
