// The difficulty rules of EnemyHandler: how strong, how armed and how well tuned enemies are for
// the player's level and the session's complexity.
#include "engine/core/Random.h"
#include "game/enemies/EnemyHandler.h"
#include "game/framework/SessionEvents.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/PlayerTruck.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"

namespace ih {

namespace {
// Every gun data code in the order the rules walk them.
constexpr std::array<int32_t, 27> kGunDataWalk{111, 121, 131, 211, 221, 231, 311, 321, 331,
                                               112, 122, 132, 212, 222, 232, 312, 322, 332,
                                               113, 123, 133, 213, 223, 233, 313, 323, 333};
constexpr int32_t kLow = 0, kMedium = 1, kHigh = 2;

// The hundreds, tens and units are split by integer division, so 231 gives 2 + 3 + 1 = 6, a Medium
// code.
int32_t DigitSum(int32_t code) {
    return code / 100 + code / 10 % 10 + code % 10;
}
} // namespace

int32_t EnemyHandler::PlayerLevel() {
    // The chase's player truck first; outside a chase (demos, tools) the player's own truck data.
    if (Player* player = PlayerHandler::PlayerInstance.Get())
        if (Truck* truck = player->truck.Get())
            if (const auto& data = truck->truckData()) return int32_t(data->firePointType);
    // Reached when any link of the chain above is missing: no player, no truck or no data. If this
    // is missing too, the −1 below makes EnemyConditionFor return 0.
    if (const auto& data = PlayerTruck::data) return int32_t(data->firePointType);
    return -1;
}

int32_t EnemyHandler::CurrentComplexity() {
    return int32_t(SessionEvents::complexity);
}

int32_t EnemyHandler::IncreaseFromCompAndLvl(int32_t playerFP, int32_t compl_) {
    return playerFP * compl_;
}

int32_t EnemyHandler::EnemyConditionCalculatedFromPlayerLevelAndComplexity() {
    return EnemyConditionFor(PlayerLevel(), CurrentComplexity());
}

// The upper bound of each range is exclusive. Levels 0 and 1 scale with complexity directly; 3 and
// 7 scale with level times complexity, so they climb faster: level 1 at complexity 2 draws from
// 8000 up to 17500, level 3 at complexity 2 (product 6) from 40000 up to 65000.
int32_t EnemyHandler::EnemyConditionFor(int32_t p, int32_t c) {
    switch (p) {
    case 0:
        return Random::Range(1000 + 500 * c, 2500 + 500 * c);
    case 1:
        return Random::Range(5000 + 1500 * c, 12500 + 2500 * c);
    case 3:
        return Random::Range(25000 + 2500 * IncreaseFromCompAndLvl(p, c),
                             50000 + 2500 * IncreaseFromCompAndLvl(p, c));
    case 7:
        return Random::Range(50000 + 5000 * IncreaseFromCompAndLvl(p, c),
                             100000 + 5000 * IncreaseFromCompAndLvl(p, c));
    default:
        return 0;
    }
}

int32_t EnemyHandler::RandomFirePointTypeFromComplexity() {
    return RandomFirePointTypeFor(PlayerLevel(), CurrentComplexity());
}

// The bounds follow the player's level, so the result can leave the range of real types: level 0
// on Low yields −2 or −1. High narrows as the level rises: level 1 draws 3 to 9, level 7 only 9.
int32_t EnemyHandler::RandomFirePointTypeFor(int32_t p, int32_t c) {
    switch (c) {
    case kLow:
        return Random::Range(p - 2, p);
    case kMedium:
        return Random::Range(p, p + 2);
    case kHigh:
        return Random::Range(p + 2, 10);
    default:
        return 3;
    }
}

EnemyHandler::GunDataTypeList EnemyHandler::PossibleGunDataTypesFromComplexity() {
    return PossibleGunDataTypesFor(CurrentComplexity());
}

EnemyHandler::GunDataTypeList EnemyHandler::PossibleGunDataTypesFor(int32_t c) {
    GunDataTypeList list;
    for (int32_t code : kGunDataWalk) {
        const int32_t sum = DigitSum(code);
        // The three bands meet without gap or overlap, so a code belongs to exactly one
        // complexity. Digits run from 1 to 3, which gives 10 codes for Low, 7 for Medium and 10
        // for High.
        const bool keep = (c == kLow && sum <= 5) || (c == kMedium && sum == 6) || (c == kHigh && sum >= 7);
        // The array has as many slots as the walk has codes, so count cannot run past its end.
        if (keep) list.codes[size_t(list.count++)] = code;
    }
    return list;
}

} // namespace ih
