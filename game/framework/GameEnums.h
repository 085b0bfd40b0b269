#pragma once
#include "engine/core/EnumNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ih {

/// Every enumeration of the game. Member names double as run-time text keys (pool tags, data tags,
/// gun point paths, shop item names) and values are what the save files store, so neither may
/// change; each is a signed 32-bit integer.
struct GameEnums {
    enum class Language : int32_t { RU = 0, ENG = 1 };
    enum class EnemyFollowType : int32_t { PathFollow = 0, PlayerFollow = 1 };
    /// The slot groups a vehicle carries: D (doors) always, plus the bits M = 1, P = 2, C = 4.
    enum class FirePointType : int32_t {
        D_FPType = 0,
        DM_FPType = 1,
        DP_FPType = 2,
        DMP_FPType = 3,
        DC_FPType = 4,
        DCM_FPType = 5,
        DCP_FPType = 6,
        DCMP_FPType = 7,
    };
    enum class GunLocation : int32_t {
        DoorsRight = 0,
        DoorsLeft = 1,
        MountCenter = 2,
        PlatformRight = 3,
        PlatformLeft = 4,
        ContainerRight = 5,
        ContainerLeft = 6,
        ContainerTopForward = 7,
        ContainerTopBackward = 8,
        BodyRight = 9,
        BodyLeft = 10,
        BodyBack = 11,
    };
    enum class TrackingGroup : int32_t { FirstTrackingGroup = 0, SecondTrackingGroup = 1, StaticGroup = 2 };
    enum class DriveType : int32_t { FrontWheelDrive = 0, RearWheelDrive = 1, AllWheelDrive = 2 };
    enum class BattleType : int32_t { Tracking = 0, Static = 1 };
    enum class Gun : int32_t {
        None = 0,
        TurretGun1_Level0 = 1,
        TurretGun1_Level1 = 2,
        TurretGun2_Level0 = 3,
        TurretGun2_Level1 = 4,
        TurretGun3_Level0 = 5,
        TurretGun3_Level1 = 6,
        RocketLauncher1 = 7,
        RocketLauncher2 = 8,
    };
    enum class Truck : int32_t {
        APACH = 0,
        FLATNOSE = 1,
        GAZ = 2,
        GMC = 3,
        KENWORTH = 4,
        LILMAC = 5,
        RUBY = 6,
        ZIL = 7
    };
    /// One tuning of a gun: 100 x rate-of-fire level + 10 x damage level + targeting-speed level,
    /// each 1 (L), 2 (M) or 3 (H). Declared by speed block, then rate, then damage.
    enum class GunDataType : int32_t {
        LrLdLs = 111,
        LrMdLs = 121,
        LrHdLs = 131,
        MrLdLs = 211,
        MrMdLs = 221,
        MrHdLs = 231,
        HrLdLs = 311,
        HrMdLs = 321,
        HrHdLs = 331,
        LrLdMs = 112,
        LrMdMs = 122,
        LrHdMs = 132,
        MrLdMs = 212,
        MrMdMs = 222,
        MrHdMs = 232,
        HrLdMs = 312,
        HrMdMs = 322,
        HrHdMs = 332,
        LrLdHs = 113,
        LrMdHs = 123,
        LrHdHs = 133,
        MrLdHs = 213,
        MrMdHs = 223,
        MrHdHs = 233,
        HrLdHs = 313,
        HrMdHs = 323,
        HrHdHs = 333,
    };
    enum class ShopItemType : int32_t { Truck = 0, FirePoint = 1, Gun = 2, GunLevel = 3 };
    enum class RoadPropsType : int32_t { Town = 0, FromTownToDesert = 1, Desert = 2, FromDesertToTown = 3 };
    enum class RoadAsphaltType : int32_t {
        SingleCenterRoad = 0,
        SingleLeftRoad = 1,
        SingleRightRoad = 2,
        DoubleRoad = 3,
        NoneRoad = 4,
    };
    enum class RoadShapeType : int32_t { Start = 0, Middle = 1, End = 2 };
    enum class TaskType : int32_t { DestroyEnemies = 0, TravelDistance = 1, TravelTime = 2 };
    enum class SessionComplexity : int32_t { Low = 0, Medium = 1, High = 2 };
};

/// One member of a game enumeration: its exact name and value.
template <class E> struct EnumMember {
    std::string_view name;
    E value;
};

/// The members of a game enumeration in declaration order (specialised below).
template <class E> struct GameEnumTable;

// Members in declaration order, one table per enumeration.
// clang-format off
#define IH_MEMBER(E, m) EnumMember<GameEnums::E>{#m, GameEnums::E::m}
// clang-format on
template <> struct GameEnumTable<GameEnums::Language> {
    static constexpr std::array members{IH_MEMBER(Language, RU), IH_MEMBER(Language, ENG)};
};
template <> struct GameEnumTable<GameEnums::EnemyFollowType> {
    static constexpr std::array members{IH_MEMBER(EnemyFollowType, PathFollow),
                                        IH_MEMBER(EnemyFollowType, PlayerFollow)};
};
template <> struct GameEnumTable<GameEnums::FirePointType> {
    static constexpr std::array members{
        IH_MEMBER(FirePointType, D_FPType),   IH_MEMBER(FirePointType, DM_FPType),
        IH_MEMBER(FirePointType, DP_FPType),  IH_MEMBER(FirePointType, DMP_FPType),
        IH_MEMBER(FirePointType, DC_FPType),  IH_MEMBER(FirePointType, DCM_FPType),
        IH_MEMBER(FirePointType, DCP_FPType), IH_MEMBER(FirePointType, DCMP_FPType)};
};
template <> struct GameEnumTable<GameEnums::GunLocation> {
    static constexpr std::array members{IH_MEMBER(GunLocation, DoorsRight),
                                        IH_MEMBER(GunLocation, DoorsLeft),
                                        IH_MEMBER(GunLocation, MountCenter),
                                        IH_MEMBER(GunLocation, PlatformRight),
                                        IH_MEMBER(GunLocation, PlatformLeft),
                                        IH_MEMBER(GunLocation, ContainerRight),
                                        IH_MEMBER(GunLocation, ContainerLeft),
                                        IH_MEMBER(GunLocation, ContainerTopForward),
                                        IH_MEMBER(GunLocation, ContainerTopBackward),
                                        IH_MEMBER(GunLocation, BodyRight),
                                        IH_MEMBER(GunLocation, BodyLeft),
                                        IH_MEMBER(GunLocation, BodyBack)};
};
template <> struct GameEnumTable<GameEnums::TrackingGroup> {
    static constexpr std::array members{IH_MEMBER(TrackingGroup, FirstTrackingGroup),
                                        IH_MEMBER(TrackingGroup, SecondTrackingGroup),
                                        IH_MEMBER(TrackingGroup, StaticGroup)};
};
template <> struct GameEnumTable<GameEnums::DriveType> {
    static constexpr std::array members{IH_MEMBER(DriveType, FrontWheelDrive),
                                        IH_MEMBER(DriveType, RearWheelDrive),
                                        IH_MEMBER(DriveType, AllWheelDrive)};
};
template <> struct GameEnumTable<GameEnums::BattleType> {
    static constexpr std::array members{IH_MEMBER(BattleType, Tracking), IH_MEMBER(BattleType, Static)};
};
template <> struct GameEnumTable<GameEnums::Gun> {
    static constexpr std::array members{IH_MEMBER(Gun, None),
                                        IH_MEMBER(Gun, TurretGun1_Level0),
                                        IH_MEMBER(Gun, TurretGun1_Level1),
                                        IH_MEMBER(Gun, TurretGun2_Level0),
                                        IH_MEMBER(Gun, TurretGun2_Level1),
                                        IH_MEMBER(Gun, TurretGun3_Level0),
                                        IH_MEMBER(Gun, TurretGun3_Level1),
                                        IH_MEMBER(Gun, RocketLauncher1),
                                        IH_MEMBER(Gun, RocketLauncher2)};
};
template <> struct GameEnumTable<GameEnums::Truck> {
    static constexpr std::array members{IH_MEMBER(Truck, APACH),    IH_MEMBER(Truck, FLATNOSE),
                                        IH_MEMBER(Truck, GAZ),      IH_MEMBER(Truck, GMC),
                                        IH_MEMBER(Truck, KENWORTH), IH_MEMBER(Truck, LILMAC),
                                        IH_MEMBER(Truck, RUBY),     IH_MEMBER(Truck, ZIL)};
};
template <> struct GameEnumTable<GameEnums::GunDataType> {
    static constexpr std::array members{
        IH_MEMBER(GunDataType, LrLdLs), IH_MEMBER(GunDataType, LrMdLs), IH_MEMBER(GunDataType, LrHdLs),
        IH_MEMBER(GunDataType, MrLdLs), IH_MEMBER(GunDataType, MrMdLs), IH_MEMBER(GunDataType, MrHdLs),
        IH_MEMBER(GunDataType, HrLdLs), IH_MEMBER(GunDataType, HrMdLs), IH_MEMBER(GunDataType, HrHdLs),
        IH_MEMBER(GunDataType, LrLdMs), IH_MEMBER(GunDataType, LrMdMs), IH_MEMBER(GunDataType, LrHdMs),
        IH_MEMBER(GunDataType, MrLdMs), IH_MEMBER(GunDataType, MrMdMs), IH_MEMBER(GunDataType, MrHdMs),
        IH_MEMBER(GunDataType, HrLdMs), IH_MEMBER(GunDataType, HrMdMs), IH_MEMBER(GunDataType, HrHdMs),
        IH_MEMBER(GunDataType, LrLdHs), IH_MEMBER(GunDataType, LrMdHs), IH_MEMBER(GunDataType, LrHdHs),
        IH_MEMBER(GunDataType, MrLdHs), IH_MEMBER(GunDataType, MrMdHs), IH_MEMBER(GunDataType, MrHdHs),
        IH_MEMBER(GunDataType, HrLdHs), IH_MEMBER(GunDataType, HrMdHs), IH_MEMBER(GunDataType, HrHdHs)};
};
template <> struct GameEnumTable<GameEnums::ShopItemType> {
    static constexpr std::array members{IH_MEMBER(ShopItemType, Truck), IH_MEMBER(ShopItemType, FirePoint),
                                        IH_MEMBER(ShopItemType, Gun), IH_MEMBER(ShopItemType, GunLevel)};
};
template <> struct GameEnumTable<GameEnums::RoadPropsType> {
    static constexpr std::array members{
        IH_MEMBER(RoadPropsType, Town), IH_MEMBER(RoadPropsType, FromTownToDesert),
        IH_MEMBER(RoadPropsType, Desert), IH_MEMBER(RoadPropsType, FromDesertToTown)};
};
template <> struct GameEnumTable<GameEnums::RoadAsphaltType> {
    static constexpr std::array members{
        IH_MEMBER(RoadAsphaltType, SingleCenterRoad), IH_MEMBER(RoadAsphaltType, SingleLeftRoad),
        IH_MEMBER(RoadAsphaltType, SingleRightRoad), IH_MEMBER(RoadAsphaltType, DoubleRoad),
        IH_MEMBER(RoadAsphaltType, NoneRoad)};
};
template <> struct GameEnumTable<GameEnums::RoadShapeType> {
    static constexpr std::array members{IH_MEMBER(RoadShapeType, Start), IH_MEMBER(RoadShapeType, Middle),
                                        IH_MEMBER(RoadShapeType, End)};
};
template <> struct GameEnumTable<GameEnums::TaskType> {
    static constexpr std::array members{IH_MEMBER(TaskType, DestroyEnemies),
                                        IH_MEMBER(TaskType, TravelDistance), IH_MEMBER(TaskType, TravelTime)};
};
template <> struct GameEnumTable<GameEnums::SessionComplexity> {
    static constexpr std::array members{IH_MEMBER(SessionComplexity, Low),
                                        IH_MEMBER(SessionComplexity, Medium),
                                        IH_MEMBER(SessionComplexity, High)};
};
#undef IH_MEMBER

/// Members in declaration order.
template <class E> constexpr const auto& EnumMembers() {
    return GameEnumTable<E>::members;
}
/// Number of members (bounds random choices and list sizes).
template <class E> constexpr int EnumCount() {
    return int(GameEnumTable<E>::members.size());
}
/// Position in declaration order, or -1 for a value that is no member.
template <class E> constexpr int EnumIndexOf(E v) {
    const auto& m = GameEnumTable<E>::members;
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i].value == v) return int(i);
    return -1;
}
template <class E> constexpr bool EnumIsDefined(E v) {
    return EnumIndexOf(v) >= 0;
}
/// The member's exact name, or "" for a value that is no member.
template <class E> constexpr std::string_view EnumToName(E v) {
    int i = EnumIndexOf(v);
    return i < 0 ? std::string_view() : GameEnumTable<E>::members[size_t(i)].name;
}
/// The member with exactly this name (case matters), or nothing.
template <class E> constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& m : GameEnumTable<E>::members)
        if (m.name == name) return m.value;
    return std::nullopt;
}
/// The member at a position in declaration order (0 .. EnumCount - 1).
template <class E> constexpr E EnumAt(int index) {
    return GameEnumTable<E>::members[size_t(index)].value;
}

/// The three levels of a gun data code, each 1 (low) to 3 (high).
struct GunDataLevels {
    int rate = 1, damage = 1, speed = 1;
};
constexpr GunDataLevels LevelsOf(GameEnums::GunDataType t) {
    int v = int(t);
    return {v / 100, v / 10 % 10, v % 10};
}
/// The 27 gun data codes in ascending numeric order (LrLdLs = 111 first, HrHdHs = 333 last): the
/// order in which the gun data tuner fills its assets.
const std::array<GameEnums::GunDataType, 27>& GunDataTypesByValue();

// Authored JSON may name members of every game enumeration; unknown values are written as their
// decimal value so that a save by a tool never loses one.
#define IH_GAME_ENUM_NAMES(E)                                                                                \
    template <> struct EnumNames<GameEnums::E> {                                                             \
        static constexpr bool defined = true;                                                                \
        static const char* ToName(GameEnums::E v);                                                           \
        static bool FromName(std::string_view n, GameEnums::E& out);                                         \
    };
IH_GAME_ENUM_NAMES(Language)
IH_GAME_ENUM_NAMES(EnemyFollowType)
IH_GAME_ENUM_NAMES(FirePointType)
IH_GAME_ENUM_NAMES(GunLocation)
IH_GAME_ENUM_NAMES(TrackingGroup)
IH_GAME_ENUM_NAMES(DriveType)
IH_GAME_ENUM_NAMES(BattleType)
IH_GAME_ENUM_NAMES(Gun)
IH_GAME_ENUM_NAMES(Truck)
IH_GAME_ENUM_NAMES(GunDataType)
IH_GAME_ENUM_NAMES(ShopItemType)
IH_GAME_ENUM_NAMES(RoadPropsType)
IH_GAME_ENUM_NAMES(RoadAsphaltType)
IH_GAME_ENUM_NAMES(RoadShapeType)
IH_GAME_ENUM_NAMES(TaskType)
IH_GAME_ENUM_NAMES(SessionComplexity)
#undef IH_GAME_ENUM_NAMES

} // namespace ih
