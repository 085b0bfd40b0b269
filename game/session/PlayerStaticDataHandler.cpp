#include "game/session/PlayerStaticDataHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/services/GoogleDataHolder.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/session/SaveFile.h"
#include "game/vehicle/TruckData.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace ih {
namespace {

using Boards = GoogleDataHolder::PlayServicesData::LeaderBoards;

PlayerStaticDataHandler::NewRecordSink g_newRecordSink = nullptr;

// Sums of many sessions (or a tampered file) must not wrap into negative totals.
std::int32_t Saturate(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::clamp(v, lo, hi));
}

template <class E> bool Defined(std::int32_t v) {
    return EnumIsDefined(static_cast<E>(v));
}

// A record naming trucks, guns or locations that do not exist would reach pool tags and gun points
// as empty names; such a file is treated like any unreadable one.
bool Validate(const PlayerSerializableData& r, std::string& why) {
    if (!Defined<GameEnums::Truck>(r.truckType)) return why = "unknown truck type", false;
    if (!Defined<GameEnums::FirePointType>(r.firePointType)) return why = "unknown fire point type", false;
    for (size_t i = 0; i < PlayerSerializableData::kGunSlots; ++i) {
        if (!Defined<GameEnums::Gun>(r.gunTypes[i]) || !Defined<GameEnums::BattleType>(r.battleTypes[i]) ||
            !Defined<GameEnums::GunLocation>(r.locationPaths[i]) ||
            !Defined<GameEnums::TrackingGroup>(r.trackingGroups[i]) ||
            (r.gunDataTypes[i] != 0 && !Defined<GameEnums::GunDataType>(r.gunDataTypes[i])))
            return why = "unknown gun values in slot " + std::to_string(i), false;
    }
    return true;
}
bool Validate(const AdvertisementConsentData&, std::string&) {
    return true;
}
bool Validate(const GPGSAutoEntry&, std::string&) {
    return true;
}

template <class Record> std::optional<Record> LoadRecord(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec) {
        Debug::Log("saved data not found in" + path);
        return std::nullopt;
    }
    std::string why;
    if (auto bytes = SaveFile::ReadAll(path, why)) {
        NrbfResult<NrbfObject> object = ReadNrbf(*bytes);
        if (!object) {
            why = object.error();
        } else if (NrbfResult<Record> record = Record::FromNrbf(object.value()); !record) {
            why = record.error();
        } else if (Validate(record.value(), why)) {
            return std::move(record).value();
        }
    }
    // Keep what was there for whoever wants to look at it; the game goes on without it.
    std::string moveError;
    const std::string aside = SaveFile::MoveAside(path, moveError);
    if (aside.empty())
        Debug::LogError("saved data in " + path + " cannot be read (" + why +
                        ") and could not be moved aside (" + moveError + ")");
    else
        Debug::LogWarning("saved data in " + path + " cannot be read (" + why + "); kept as " + aside +
                          ", going on without it");
    return std::nullopt;
}

bool SaveRecord(const std::string& path, const NrbfObject& object) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (auto failed = WriteNrbf(object, bytes)) {
        error = failed->message;
    } else if (SaveFile::WriteAtomically(path, bytes, error)) {
        return true;
    }
    Debug::LogError("saving " + path + " failed, the previous file is kept: " + error);
    return false;
}

// Strictly beaten records go to their board with the session's own value.
std::int32_t Record(std::int32_t session, std::int32_t stored, std::string (*board)()) {
    if (session <= stored) return stored;
    if (g_newRecordSink) g_newRecordSink(session, board());
    return session;
}

struct Rates {
    std::int64_t perEnemy, distanceDivisor;
};

// Coins and experience per fire point type: d / divisor + perEnemy x e; other types pay nothing.
std::optional<Rates> RatesFor(bool coins) {
    const TruckData* truck = PlayerStaticRunTimeData::playerTruckData.get();
    if (!truck) return std::nullopt;
    switch (truck->firePointType) {
    case GameEnums::FirePointType::D_FPType:
        return Rates{coins ? 100 : 75, 1};
    case GameEnums::FirePointType::DM_FPType:
        return Rates{coins ? 75 : 50, 2};
    case GameEnums::FirePointType::DMP_FPType:
        return Rates{coins ? 50 : 25, 4};
    case GameEnums::FirePointType::DCMP_FPType:
        return Rates{25, 4};
    default:
        return std::nullopt;
    }
}

std::int32_t Reward(bool coins, std::int32_t enemies, std::int32_t distance) {
    const std::optional<Rates> r = RatesFor(coins);
    if (!r) return 0;
    return Saturate(r->perEnemy * enemies + distance / r->distanceDivisor);
}

} // namespace

void PlayerStaticDataHandler::SetNewRecordSink(NewRecordSink sink) {
    g_newRecordSink = sink;
}

std::string PlayerStaticDataHandler::PlayerDataPath() {
    return Application::persistentDataPath() + "/player.data";
}
std::string PlayerStaticDataHandler::AdConsentPath() {
    return Application::persistentDataPath() + "/adconsent.data";
}
std::string PlayerStaticDataHandler::GPGSAutoEntryPath() {
    return Application::persistentDataPath() + "/gpgsautoent.data";
}

bool PlayerStaticDataHandler::SaveData(const TruckData& truckData, const PlayerSessionData& s) {
    using R = PlayerStaticRunTimeData;
    const FirePointData* guns = truckData.firePointData.get();
    if (guns && guns->gunsConfigurations.size() > PlayerSerializableData::kGunSlots) {
        Debug::LogError("saving " + PlayerDataPath() + " refused: FirePointData " + guns->name() + " has " +
                        std::to_string(guns->gunsConfigurations.size()) +
                        " gun configurations, the file holds " +
                        std::to_string(PlayerSerializableData::kGunSlots));
        return false;
    }

    PlayerSerializableData d;
    d.truckType = std::int32_t(truckData.truckType);
    d.firePointType = std::int32_t(truckData.firePointType);
    if (guns) {
        for (size_t i = 0; i < guns->gunsConfigurations.size(); ++i) {
            const GunConfiguration& c = guns->gunsConfigurations[i];
            d.gunTypes[i] = std::int32_t(c.gunType);
            d.battleTypes[i] = std::int32_t(c.battleType);
            d.locationPaths[i] = std::int32_t(c.locationPath);
            d.trackingGroups[i] = std::int32_t(c.trackingGroup);
            d.gunDataTypes[i] = std::int32_t(c.gunDataType);
        }
    }

    d.maxTraveledDistancePerSession = Record(s.traveledDistance, R::maxTraveledDistancePerSession,
                                             &Boards::MaxTraveledDistanceInOneSession_ID);
    d.maxDefeatedEnemiesPerSession = Record(s.defeatedEnemies, R::maxDefeatedEnemiesPerSession,
                                            &Boards::MaxDefeatedEnemiesInOneSession_ID);
    d.maxTraveledTimePerSession = std::max(s.traveledTime, R::maxTraveledTimePerSession);
    d.maxTraveledDistance_1Minute = Record(s.traveledDistance_1Minute, R::maxTraveledDistance_1Minute,
                                           &Boards::MaxTraveledDistanceIn_1_Minute_ID);
    d.maxTraveledDistance_3Minutes = Record(s.traveledDistance_3Minutes, R::maxTraveledDistance_3Minutes,
                                            &Boards::MaxTraveledDistanceIn_3_Minute_ID);
    d.maxTraveledDistance_5Minutes = Record(s.traveledDistance_5Minutes, R::maxTraveledDistance_5Minutes,
                                            &Boards::MaxTraveledDistanceIn_5_Minute_ID);

    d.totalTraveledDistance = Saturate(std::int64_t(R::totalTraveledDistance) + s.traveledDistance);
    d.totalTraveledTime = Saturate(std::int64_t(R::totalTraveledTime) + s.traveledTime);
    d.totalDefeatedEnemies = Saturate(std::int64_t(R::totalDefeatedEnemies) + s.defeatedEnemies);

    d.experience = Saturate(std::int64_t(R::experience) +
                            RewardExperienceForSession(s.defeatedEnemies, s.traveledDistance));
    d.coins = Saturate(std::int64_t(R::coins) + RewardCoinsForSession(s.defeatedEnemies, s.traveledDistance));

    return SaveRecord(PlayerDataPath(), d.ToNrbf());
}

std::optional<PlayerSerializableData> PlayerStaticDataHandler::LoadData() {
    return LoadRecord<PlayerSerializableData>(PlayerDataPath());
}

bool PlayerStaticDataHandler::SaveAdConsent(bool showNONPersonalzedAd) {
    return SaveRecord(AdConsentPath(), AdvertisementConsentData{showNONPersonalzedAd}.ToNrbf());
}

std::optional<AdvertisementConsentData> PlayerStaticDataHandler::LoadAdConsent() {
    return LoadRecord<AdvertisementConsentData>(AdConsentPath());
}

bool PlayerStaticDataHandler::SetGPGSAutoEntry(bool enabled) {
    return SaveRecord(GPGSAutoEntryPath(), GPGSAutoEntry{enabled}.ToNrbf());
}

std::optional<GPGSAutoEntry> PlayerStaticDataHandler::GPGSAutoEntryStat() {
    return LoadRecord<GPGSAutoEntry>(GPGSAutoEntryPath());
}

std::int32_t PlayerStaticDataHandler::RewardCoinsForSession(std::int32_t defeatedEnemies,
                                                            std::int32_t traveledDistance) {
    return Reward(true, defeatedEnemies, traveledDistance);
}

std::int32_t PlayerStaticDataHandler::RewardExperienceForSession(std::int32_t defeatedEnemies,
                                                                 std::int32_t traveledDistance) {
    return Reward(false, defeatedEnemies, traveledDistance);
}

} // namespace ih
