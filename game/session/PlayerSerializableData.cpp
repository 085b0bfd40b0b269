/*
 * Converts the player record to and from a named-member object of the save format by walking one
 * table of member pointers. Writing adds the members in table order, while reading looks each one
 * up by name and stops at the first failure, so a half-filled record never reaches the caller.
 */
#include "game/session/PlayerSerializableData.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ih {
namespace {

// One table drives writing and reading, so the two cannot disagree on names or order.
using Record = PlayerSerializableData;
// One of the two member pointers is set per entry: number for a single integer, slots for an
// array. Both loops test number first and use slots otherwise, so an entry with neither would
// dereference a null member pointer.
struct Field {
    const char* name;
    std::int32_t Record::*number;
    Record::GunSlots Record::*slots;
};

// These strings are the names stored in the file. Renaming one, or adding an entry, makes files
// written before the change fail to load with a missing member.
constexpr Field kFields[] = {
    {"truckType", &Record::truckType, nullptr},
    {"firePointType", &Record::firePointType, nullptr},
    {"gunTypes", nullptr, &Record::gunTypes},
    {"battleTypes", nullptr, &Record::battleTypes},
    {"locationPaths", nullptr, &Record::locationPaths},
    {"trackingGroups", nullptr, &Record::trackingGroups},
    {"gunDataTypes", nullptr, &Record::gunDataTypes},
    {"totalTraveledDistance", &Record::totalTraveledDistance, nullptr},
    {"maxTraveledDistancePerSession", &Record::maxTraveledDistancePerSession, nullptr},
    {"totalDefeatedEnemies", &Record::totalDefeatedEnemies, nullptr},
    {"maxDefeatedEnemiesPerSession", &Record::maxDefeatedEnemiesPerSession, nullptr},
    {"totalTraveledTime", &Record::totalTraveledTime, nullptr},
    {"maxTraveledTimePerSession", &Record::maxTraveledTimePerSession, nullptr},
    {"maxTraveledDistance_1Minute", &Record::maxTraveledDistance_1Minute, nullptr},
    {"maxTraveledDistance_3Minutes", &Record::maxTraveledDistance_3Minutes, nullptr},
    {"maxTraveledDistance_5Minutes", &Record::maxTraveledDistance_5Minutes, nullptr},
    {"coins", &Record::coins, nullptr},
    {"experience", &Record::experience, nullptr},
};

} // namespace

NrbfObject PlayerSerializableData::ToNrbf() const {
    NrbfObject object{std::string(kClassName), std::string(kSaveLibraryName), {}};
    object.members.reserve(std::size(kFields));
    for (const Field& field : kFields) {
        // Arrays go out as vectors because FromNrbf asks for that exact type.
        if (field.number)
            object.Add(field.name, this->*field.number);
        else
            object.Add(field.name,
                       std::vector<std::int32_t>((this->*field.slots).begin(), (this->*field.slots).end()));
    }
    return object;
}

NrbfResult<PlayerSerializableData> PlayerSerializableData::FromNrbf(const NrbfObject& object) {
    if (object.className != kClassName)
        return NrbfError{"holds class '" + object.className + "', expected '" + std::string(kClassName) +
                         "'"};
    PlayerSerializableData record;
    std::string error;
    for (const Field& field : kFields) {
        if (field.number) {
            const auto* value = object.Get<std::int32_t>(field.name, error);
            if (!value) return NrbfError{error};
            record.*field.number = *value;
            continue;
        }
        const auto* values = object.Get<std::vector<std::int32_t>>(field.name, error);
        if (!values) return NrbfError{error};
        // Has to precede the copy below, which writes into a fixed array: a 13th entry would land
        // past its end, and with only 11 the last slot would stay 0 unnoticed.
        if (values->size() != kGunSlots)
            return NrbfError{"member '" + std::string(field.name) + "' holds " +
                             std::to_string(values->size()) + " entries, expected " +
                             std::to_string(kGunSlots)};
        std::copy(values->begin(), values->end(), (record.*field.slots).begin());
    }
    return record;
}

} // namespace ih
