#pragma once
#include "engine/core/EnumNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ih {

// Each enumeration is written once, as a list of (member, value) pairs; the declarations below,
// the member tables and the text names are all made from these lists.
// clang-format off
#define IH_LANGUAGES(M) M(RU, 0) M(ENG, 1)
#define IH_ENEMY_FOLLOW_TYPES(M) M(PathFollow, 0) M(PlayerFollow, 1)
/// The slot groups a vehicle carries: D (doors) always, plus the bits M = 1, P = 2, C = 4.
#define IH_FIRE_POINT_TYPES(M)                                                                               \
    M(D_FPType, 0) M(DM_FPType, 1) M(DP_FPType, 2) M(DMP_FPType, 3) M(DC_FPType, 4) M(DCM_FPType, 5)         \
    M(DCP_FPType, 6) M(DCMP_FPType, 7)
#define IH_GUN_LOCATIONS(M)                                                                                  \
    M(DoorsRight, 0) M(DoorsLeft, 1) M(MountCenter, 2) M(PlatformRight, 3) M(PlatformLeft, 4)                \
    M(ContainerRight, 5) M(ContainerLeft, 6) M(ContainerTopForward, 7) M(ContainerTopBackward, 8)            \
    M(BodyRight, 9) M(BodyLeft, 10) M(BodyBack, 11)
#define IH_TRACKING_GROUPS(M) M(FirstTrackingGroup, 0) M(SecondTrackingGroup, 1) M(StaticGroup, 2)
#define IH_DRIVE_TYPES(M) M(FrontWheelDrive, 0) M(RearWheelDrive, 1) M(AllWheelDrive, 2)
#define IH_BATTLE_TYPES(M) M(Tracking, 0) M(Static, 1)
#define IH_GUNS(M)                                                                                           \
    M(None, 0) M(TurretGun1_Level0, 1) M(TurretGun1_Level1, 2) M(TurretGun2_Level0, 3)                       \
    M(TurretGun2_Level1, 4) M(TurretGun3_Level0, 5) M(TurretGun3_Level1, 6) M(RocketLauncher1, 7)            \
    M(RocketLauncher2, 8)
#define IH_TRUCKS(M)                                                                                         \
    M(APACH, 0) M(FLATNOSE, 1) M(GAZ, 2) M(GMC, 3) M(KENWORTH, 4) M(LILMAC, 5) M(RUBY, 6) M(ZIL, 7)
/// One tuning of a gun: 100 x rate-of-fire level + 10 x damage level + targeting-speed level,
/// each 1 (L), 2 (M) or 3 (H). Declared by speed block, then rate, then damage.
#define IH_GUN_DATA_TYPES(M)                                                                                 \
    M(LrLdLs, 111) M(LrMdLs, 121) M(LrHdLs, 131) M(MrLdLs, 211) M(MrMdLs, 221) M(MrHdLs, 231)                \
    M(HrLdLs, 311) M(HrMdLs, 321) M(HrHdLs, 331) M(LrLdMs, 112) M(LrMdMs, 122) M(LrHdMs, 132)                \
    M(MrLdMs, 212) M(MrMdMs, 222) M(MrHdMs, 232) M(HrLdMs, 312) M(HrMdMs, 322) M(HrHdMs, 332)                \
    M(LrLdHs, 113) M(LrMdHs, 123) M(LrHdHs, 133) M(MrLdHs, 213) M(MrMdHs, 223) M(MrHdHs, 233)                \
    M(HrLdHs, 313) M(HrMdHs, 323) M(HrHdHs, 333)
#define IH_SHOP_ITEM_TYPES(M) M(Truck, 0) M(FirePoint, 1) M(Gun, 2) M(GunLevel, 3)
#define IH_ROAD_PROPS_TYPES(M) M(Town, 0) M(FromTownToDesert, 1) M(Desert, 2) M(FromDesertToTown, 3)
#define IH_ROAD_ASPHALT_TYPES(M)                                                                             \
    M(SingleCenterRoad, 0) M(SingleLeftRoad, 1) M(SingleRightRoad, 2) M(DoubleRoad, 3) M(NoneRoad, 4)
#define IH_ROAD_SHAPE_TYPES(M) M(Start, 0) M(Middle, 1) M(End, 2)
#define IH_TASK_TYPES(M) M(DestroyEnemies, 0) M(TravelDistance, 1) M(TravelTime, 2)
#define IH_SESSION_COMPLEXITIES(M) M(Low, 0) M(Medium, 1) M(High, 2)

// Every game enumeration with its list.
#define IH_GAME_ENUMS(E)                                                                                     \
    E(Language, IH_LANGUAGES) E(EnemyFollowType, IH_ENEMY_FOLLOW_TYPES)                                      \
    E(FirePointType, IH_FIRE_POINT_TYPES) E(GunLocation, IH_GUN_LOCATIONS)                                   \
    E(TrackingGroup, IH_TRACKING_GROUPS) E(DriveType, IH_DRIVE_TYPES) E(BattleType, IH_BATTLE_TYPES)         \
    E(Gun, IH_GUNS) E(Truck, IH_TRUCKS) E(GunDataType, IH_GUN_DATA_TYPES)                                    \
    E(ShopItemType, IH_SHOP_ITEM_TYPES) E(RoadPropsType, IH_ROAD_PROPS_TYPES)                                \
    E(RoadAsphaltType, IH_ROAD_ASPHALT_TYPES) E(RoadShapeType, IH_ROAD_SHAPE_TYPES)                          \
    E(TaskType, IH_TASK_TYPES) E(SessionComplexity, IH_SESSION_COMPLEXITIES)
// clang-format on

#define IH_GAME_ENUM_MEMBER(m, v) m = v,
/// Every enumeration of the game. Member names double as run-time text keys (pool tags, data tags,
/// gun point paths, shop item names) and values are what the save files store, so neither may
/// change; each is a signed 32-bit integer.
struct GameEnums {
    enum class Language : int32_t { IH_LANGUAGES(IH_GAME_ENUM_MEMBER) };
    enum class EnemyFollowType : int32_t { IH_ENEMY_FOLLOW_TYPES(IH_GAME_ENUM_MEMBER) };
    enum class FirePointType : int32_t { IH_FIRE_POINT_TYPES(IH_GAME_ENUM_MEMBER) };
    enum class GunLocation : int32_t { IH_GUN_LOCATIONS(IH_GAME_ENUM_MEMBER) };
    enum class TrackingGroup : int32_t { IH_TRACKING_GROUPS(IH_GAME_ENUM_MEMBER) };
    enum class DriveType : int32_t { IH_DRIVE_TYPES(IH_GAME_ENUM_MEMBER) };
    enum class BattleType : int32_t { IH_BATTLE_TYPES(IH_GAME_ENUM_MEMBER) };
    enum class Gun : int32_t { IH_GUNS(IH_GAME_ENUM_MEMBER) };
    enum class Truck : int32_t { IH_TRUCKS(IH_GAME_ENUM_MEMBER) };
    enum class GunDataType : int32_t { IH_GUN_DATA_TYPES(IH_GAME_ENUM_MEMBER) };
    enum class ShopItemType : int32_t { IH_SHOP_ITEM_TYPES(IH_GAME_ENUM_MEMBER) };
    enum class RoadPropsType : int32_t { IH_ROAD_PROPS_TYPES(IH_GAME_ENUM_MEMBER) };
    enum class RoadAsphaltType : int32_t { IH_ROAD_ASPHALT_TYPES(IH_GAME_ENUM_MEMBER) };
    enum class RoadShapeType : int32_t { IH_ROAD_SHAPE_TYPES(IH_GAME_ENUM_MEMBER) };
    enum class TaskType : int32_t { IH_TASK_TYPES(IH_GAME_ENUM_MEMBER) };
    enum class SessionComplexity : int32_t { IH_SESSION_COMPLEXITIES(IH_GAME_ENUM_MEMBER) };
};
#undef IH_GAME_ENUM_MEMBER

/// One member of a game enumeration: its exact name and value.
template <class E> struct EnumMember {
    std::string_view name;
    E value;
};

/// The members of a game enumeration in declaration order (specialised below).
template <class E> struct GameEnumTable;

// Members in declaration order, one table per enumeration, made from its list.
#define IH_GAME_ENUM_ENTRY(m, v) EnumMember<Type>{#m, Type::m},
#define IH_GAME_ENUM_TABLE(E, LIST)                                                                          \
    template <> struct GameEnumTable<GameEnums::E> {                                                         \
        using Type = GameEnums::E;                                                                           \
        static constexpr std::array members{LIST(IH_GAME_ENUM_ENTRY)};                                       \
    };
IH_GAME_ENUMS(IH_GAME_ENUM_TABLE)
#undef IH_GAME_ENUM_TABLE
#undef IH_GAME_ENUM_ENTRY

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
#define IH_GAME_ENUM_NAMES(E, LIST)                                                                          \
    template <> struct EnumNames<GameEnums::E> {                                                             \
        static constexpr bool defined = true;                                                                \
        static const char* ToName(GameEnums::E v);                                                           \
        static bool FromName(std::string_view n, GameEnums::E& out);                                         \
    };
IH_GAME_ENUMS(IH_GAME_ENUM_NAMES)
#undef IH_GAME_ENUM_NAMES

} // namespace ih
