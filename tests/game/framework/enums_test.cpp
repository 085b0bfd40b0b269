/*
 * Pins the names, numbers and order of the game's enums, which data files and saves depend on. For
 * gun codes and fire points the expected number is worked out from the letters of each name; the
 * other enums are written out as text and compared whole. Further tests convert between name,
 * value and index, then send a small struct through FieldVisitor as JSON and back. A failure here
 * means that existing data would be read differently, so changing the expectation alone is not
 * enough.
 */
#include "engine/core/FieldVisitor.h"
#include "game/framework/GameEnums.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace ih {
namespace {

using E = GameEnums;

// Any letter other than L, M or H gives -1, so a single wrong one turns the product of the three
// levels negative and stops the test.
int Level(char letter) {
    return letter == 'L' ? 1 : letter == 'M' ? 2 : letter == 'H' ? 3 : -1;
}

// The names are the contract with the data (pool tags, data tags, gun point paths): each code's
// value must follow from the letters of its name.
TEST(GameEnums, EveryGunDataTypeValueFollowsTheDigitsOfItsName) {
    // Three levels for each of rate, damage and speed: 3 * 3 * 3 = 27.
    ASSERT_EQ(EnumCount<E::GunDataType>(), 27);
    std::set<int> values;
    int previous = 0;
    for (const auto& m : EnumMembers<E::GunDataType>()) {
        SCOPED_TRACE(std::string(m.name));
        // Has to be an ASSERT: the checks below index the name up to position 5.
        ASSERT_EQ(m.name.size(), 6u);
        EXPECT_EQ(m.name[1], 'r');
        EXPECT_EQ(m.name[3], 'd');
        EXPECT_EQ(m.name[5], 's');
        int rate = Level(m.name[0]), damage = Level(m.name[2]), speed = Level(m.name[4]);
        ASSERT_GT(rate * damage * speed, 0);
        // MrHdLs has rate 2, damage 3 and speed 1, which makes 231. LevelsOf must split the number
        // back into the same three digits.
        EXPECT_EQ(int(m.value), 100 * rate + 10 * damage + speed);
        EXPECT_EQ(LevelsOf(m.value).rate, rate);
        EXPECT_EQ(LevelsOf(m.value).damage, damage);
        EXPECT_EQ(LevelsOf(m.value).speed, speed);
        values.insert(int(m.value));
        // Declared by speed block, then rate, then damage.
        int order = speed * 100 + rate * 10 + damage;
        // LrHdLs gives 113 and the next member, MrLdLs, gives 121. Strictly greater also rules out
        // a repeated member, and the smallest order, 111, is above the starting 0.
        EXPECT_GT(order, previous);
        previous = order;
    }
    EXPECT_EQ(values.size(), 27u);
}

TEST(GameEnums, EveryFirePointTypeValueIsTheBitSetOfItsLetters) {
    ASSERT_EQ(EnumCount<E::FirePointType>(), 8);
    for (const auto& m : EnumMembers<E::FirePointType>()) {
        SCOPED_TRACE(std::string(m.name));
        std::string_view n = m.name;
        // The suffix is 7 characters long. Asking for more than 7 leaves at least one letter,
        // which front() below needs.
        ASSERT_TRUE(n.size() > 7 && n.substr(n.size() - 7) == "_FPType");
        std::string_view letters = n.substr(0, n.size() - 7);
        // D stands in every name but adds no bit, so D_FPType is 0.
        EXPECT_EQ(letters.front(), 'D');
        EXPECT_EQ(letters.find_first_not_of("DMPC"), std::string_view::npos);
        // M is 1, P is 2 and C is 4, wherever the letter stands: DCM gives 4 + 1 = 5.
        int expected = (letters.find('M') != std::string_view::npos ? 1 : 0) +
                       (letters.find('P') != std::string_view::npos ? 2 : 0) +
                       (letters.find('C') != std::string_view::npos ? 4 : 0);
        EXPECT_EQ(int(m.value), expected);
    }
}

// Writes a whole enum as one string of "NAME=value " pieces in member order, each with a trailing
// space. A renamed, moved, added or renumbered member changes the string.
template <class En> std::string Listing() {
    std::string s;
    for (const auto& m : EnumMembers<En>())
        s += std::string(m.name) + "=" + std::to_string(int(m.value)) + " ";
    return s;
}

// Names, values and order as the rest of the game and the save files know them.
TEST(GameEnums, MembersValuesAndOrder) {
    struct Case {
        std::string listing, expected;
    };
    // In each enum listed here the values run from 0 in step with the order, so a member inserted
    // in the middle would shift the numbers after it. GunDataType is absent because its values are
    // derived in the first test.
    Case cases[] = {
        {Listing<E::Language>(), "RU=0 ENG=1 "},
        {Listing<E::EnemyFollowType>(), "PathFollow=0 PlayerFollow=1 "},
        {Listing<E::FirePointType>(), "D_FPType=0 DM_FPType=1 DP_FPType=2 DMP_FPType=3 DC_FPType=4 "
                                      "DCM_FPType=5 DCP_FPType=6 DCMP_FPType=7 "},
        {Listing<E::GunLocation>(),
         "DoorsRight=0 DoorsLeft=1 MountCenter=2 PlatformRight=3 PlatformLeft=4 ContainerRight=5 "
         "ContainerLeft=6 "
         "ContainerTopForward=7 ContainerTopBackward=8 BodyRight=9 BodyLeft=10 BodyBack=11 "},
        {Listing<E::TrackingGroup>(), "FirstTrackingGroup=0 SecondTrackingGroup=1 StaticGroup=2 "},
        {Listing<E::DriveType>(), "FrontWheelDrive=0 RearWheelDrive=1 AllWheelDrive=2 "},
        {Listing<E::BattleType>(), "Tracking=0 Static=1 "},
        {Listing<E::Gun>(),
         "None=0 TurretGun1_Level0=1 TurretGun1_Level1=2 TurretGun2_Level0=3 TurretGun2_Level1=4 "
         "TurretGun3_Level0=5 TurretGun3_Level1=6 RocketLauncher1=7 RocketLauncher2=8 "},
        {Listing<E::Truck>(), "APACH=0 FLATNOSE=1 GAZ=2 GMC=3 KENWORTH=4 LILMAC=5 RUBY=6 ZIL=7 "},
        {Listing<E::ShopItemType>(), "Truck=0 FirePoint=1 Gun=2 GunLevel=3 "},
        {Listing<E::RoadPropsType>(), "Town=0 FromTownToDesert=1 Desert=2 FromDesertToTown=3 "},
        {Listing<E::RoadAsphaltType>(),
         "SingleCenterRoad=0 SingleLeftRoad=1 SingleRightRoad=2 DoubleRoad=3 NoneRoad=4 "},
        {Listing<E::RoadShapeType>(), "Start=0 Middle=1 End=2 "},
        {Listing<E::TaskType>(), "DestroyEnemies=0 TravelDistance=1 TravelTime=2 "},
        {Listing<E::SessionComplexity>(), "Low=0 Medium=1 High=2 "},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.listing, c.expected);
    // Checked while compiling, so the counts must stay usable as constants.
    static_assert(EnumCount<E::Gun>() == 9 && EnumCount<E::Truck>() == 8 &&
                  EnumCount<E::TrackingGroup>() == 3 && EnumCount<E::RoadAsphaltType>() == 5);
}

TEST(GameEnums, NamesAndValuesConvertBothWaysExactly) {
    EXPECT_EQ(EnumToName(E::GunDataType::MrHdLs), "MrHdLs");
    EXPECT_EQ(EnumFromName<E::GunDataType>("MrHdLs"), E::GunDataType::MrHdLs);
    EXPECT_EQ(int(*EnumFromName<E::GunDataType>("MrHdLs")), 231);
    EXPECT_EQ(EnumFromName<E::Gun>("RocketLauncher2"), E::Gun::RocketLauncher2);
    EXPECT_FALSE(EnumFromName<E::Gun>("rocketlauncher2")) << "keys are case-sensitive";
    EXPECT_FALSE(EnumFromName<E::Truck>(""));
    // 42 is no member, and its name comes back empty.
    EXPECT_EQ(EnumToName(E::Gun(42)), "");
    // Index and value differ: LrLdMs has value 112, but the nine members of the low speed block
    // take places 0 to 8.
    EXPECT_EQ(EnumIndexOf(E::GunDataType::LrLdMs), 9);
    EXPECT_EQ(EnumAt<E::GunLocation>(11), E::GunLocation::BodyBack);

    // Ordered by number instead of declaration: 111, 112, 113, 121, 122, 123, so LrMdHs (123) is
    // at index 5.
    const auto& byValue = GunDataTypesByValue();
    EXPECT_EQ(byValue[0], E::GunDataType::LrLdLs);
    EXPECT_EQ(byValue[1], E::GunDataType::LrLdMs);
    EXPECT_EQ(byValue[5], E::GunDataType::LrMdHs);
    EXPECT_EQ(byValue[26], E::GunDataType::HrHdHs);
    EXPECT_TRUE(std::is_sorted(byValue.begin(), byValue.end()));
}

struct Holder {
    E::Gun gun = E::Gun::None;
    E::GunDataType code = E::GunDataType::LrLdLs;
    // One function serves reading and writing; the visitor's mode decides which way the values go.
    void VisitFields(FieldVisitor& v) {
        v.Field("gun", gun);
        v.Field("code", code);
    }
};

// Authored files use the names; a value that is no member survives a rewrite as its number.
TEST(GameEnums, AuthoredJsonReadsNamesAndRewritesUnknownValuesLosslessly) {
    // A member may be given by name or by number; 323 is HrMdHs.
    nlohmann::json j = {{"gun", "TurretGun2_Level1"}, {"code", 323}};
    Holder h;
    FieldVisitor reader(FieldVisitor::Mode::Read, &j, nullptr, "test");
    h.VisitFields(reader);
    EXPECT_TRUE(reader.errors().empty());
    EXPECT_EQ(h.gun, E::Gun::TurretGun2_Level1);
    EXPECT_EQ(h.code, E::GunDataType::HrMdHs);

    nlohmann::json bad = {{"gun", "TurretGun9"}};
    FieldVisitor badReader(FieldVisitor::Mode::Read, &bad, nullptr, "test");
    h.VisitFields(badReader);
    // Exactly one error: the unknown name is reported, while the absent "code" is not and keeps
    // its earlier value, as the write below shows.
    ASSERT_EQ(badReader.errors().size(), 1u);
    EXPECT_NE(badReader.errors()[0].find("gun"), std::string::npos);

    h.gun = E::Gun(42);
    nlohmann::json out = nlohmann::json::object();
    FieldVisitor writer(FieldVisitor::Mode::Write, &out, nullptr, "test");
    h.VisitFields(writer);
    EXPECT_EQ(out["code"], "HrMdHs");
    // A new holder starts at None, so the 42 can only have come from the JSON.
    Holder back;
    FieldVisitor reread(FieldVisitor::Mode::Read, &out, nullptr, "test");
    back.VisitFields(reread);
    EXPECT_EQ(int(back.gun), 42);
}

} // namespace
} // namespace ih
