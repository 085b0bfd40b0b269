/*
 * Builds, writes and reads the player's progress file and two small flag files. Loading and saving
 * share one pair of helpers that convert between records and bytes and leave the disk work to
 * SaveFile. SaveData adds one session to the totals in PlayerStaticRunTimeData, but puts the
 * result back there only if the save fails. After a successful save the run-time copy is therefore
 * out of date, and it must be reloaded before another session is saved, or that save would drop
 * the first session's gains.
 */
#include "game/session/PlayerStaticDataHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/services/GoogleDataHolder.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/session/SaveFile.h"
#include "game/session/SaveNotices.h"
#include "game/vehicle/TruckData.h"

#include <algorithm>
#include <limits>

namespace ih {
namespace {

using Boards = GoogleDataHolder::PlayServicesData::LeaderBoards;

// Process-wide. While it is null, Record still keeps new bests but sends them nowhere.
PlayerStaticDataHandler::NewRecordSink g_newRecordSink = nullptr;

// Sums of many sessions (or a tampered file) must not wrap into negative totals.
std::int32_t Saturate(std::int64_t v) {
    // The sum must arrive here in 64 bits: 2147483600 + 100 is 2147483700 and is stored as
    // 2147483647.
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
    // The comma expression fills in the reason and still returns false.
    if (!Defined<GameEnums::Truck>(r.truckType)) return why = "unknown truck type", false;
    if (!Defined<GameEnums::FirePointType>(r.firePointType)) return why = "unknown fire point type", false;
    for (size_t i = 0; i < PlayerSerializableData::kGunSlots; ++i) {
        // Unused slots are checked too, and SaveData leaves them at 0, so 0 has to be a defined
        // value of the first four enums. For gunDataTypes a 0 is accepted even if the enum lacks
        // it.
        if (!Defined<GameEnums::Gun>(r.gunTypes[i]) || !Defined<GameEnums::BattleType>(r.battleTypes[i]) ||
            !Defined<GameEnums::GunLocation>(r.locationPaths[i]) ||
            !Defined<GameEnums::TrackingGroup>(r.trackingGroups[i]) ||
            (r.gunDataTypes[i] != 0 && !Defined<GameEnums::GunDataType>(r.gunDataTypes[i])))
            return why = "unknown gun values in slot " + std::to_string(i), false;
    }
    return true;
}
// LoadRecord calls Validate for whichever record type it loads, so a type without value checks
// needs an overload as well.
bool Validate(const AdvertisementConsentData&, std::string&) {
    return true;
}
bool Validate(const GPGSAutoEntry&, std::string&) {
    return true;
}

// What the player is told about their progress; the other two files only log.
void Tell(SaveLoadOutcome outcome, bool wasOff) {
    switch (outcome) {
    case SaveLoadOutcome::Recovered:
        SaveNotices::Post(SaveNotice::ProgressRecovered);
        break;
    case SaveLoadOutcome::Lost:
        SaveNotices::Post(SaveNotice::ProgressLost);
        break;
    case SaveLoadOutcome::Unreadable:
        if (!wasOff) SaveNotices::Post(SaveNotice::SaveUnreadable);
        break;
    default:
        break;
    }
}

template <class Record> std::optional<Record> LoadRecord(const std::string& path, bool tellPlayer) {
    std::optional<Record> found;
    // Load reports only an outcome; the record comes out through the captured reference. It is
    // assigned after both conversion and validation pass, so a rejected object never becomes the
    // result.
    const SaveFile::Accept accept = [&found](const NrbfObject& object, std::string& why) {
        NrbfResult<Record> record = Record::FromNrbf(object);
        if (!record) return why = record.error(), false;
        if (!Validate(record.value(), why)) return false;
        found = std::move(record).value();
        return true;
    };
    // Taken before Load, so that Tell sees the state the load started from and not one the load
    // may have changed.
    const bool wasOff = SaveFile::SavingOff(path);
    const SaveLoadOutcome outcome = SaveFile::Load(path, accept);
    if (tellPlayer) Tell(outcome, wasOff);
    return found;
}

bool SaveRecord(const std::string& path, const NrbfObject& object) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A returned value means failure here. The record is encoded completely in memory first, so an
    // encoding error ends the save before SaveFile::Write is called.
    if (auto failed = WriteNrbf(object, bytes)) {
        error = failed->message;
    } else if (SaveFile::Write(path, bytes, error)) {
        return true;
    }
    Debug::LogError("saving " + path + " failed, the previous file is kept: " + error);
    return false;
}

// A save that did not reach the disk must not cost the player what it held: the run-time copy takes
// it and keeps it over the older file until a later save succeeds. The player hears of it once per
// run of failures; with saving off they were told when the file could not be read.
bool Saved(bool ok, const PlayerSerializableData& d) {
    using R = PlayerStaticRunTimeData;
    if (ok) {
        // Clearing the flag also lets the next failure post its notice again.
        R::unsavedProgress = false;
        return true;
    }
    if (!R::unsavedProgress && !SaveFile::SavingOff(PlayerStaticDataHandler::PlayerDataPath()))
        SaveNotices::Post(SaveNotice::SavingFailed);
    // From here on the run-time totals include this session, so passing the same session to
    // SaveData again would count it twice.
    R::ApplyRecord(d);
    R::unsavedProgress = true;
    return false;
}

// Strictly beaten records go to their board with the session's own value.
std::int32_t Record(std::int32_t session, std::int32_t stored, std::string (*board)()) {
    // A tie is no record: 500 against a stored 500 sends nothing, while 501 is sent and returned.
    if (session <= stored) return stored;
    // This happens while the record is still being built, so a new best has already been sent even
    // if writing the file fails afterwards.
    if (g_newRecordSink) g_newRecordSink(session, board());
    return session;
}

// Reward divides by distanceDivisor without a check, so an entry in RatesFor must never use 0.
struct Rates {
    std::int64_t perEnemy, distanceDivisor;
};

// Coins and experience per fire point type: d / divisor + perEnemy x e; other types pay nothing.
std::optional<Rates> RatesFor(bool coins) {
    // The type comes from the published run-time truck, not from the truckData given to SaveData,
    // so both must be the same truck for the reward to match the saved type.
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
    // With DM_FPType, 10 enemies and 1001 metres pay 75 * 10 + 1001 / 2 = 1250 coins and 50 * 10 +
    // 500 = 1000 experience. The division truncates, and the 64-bit rates keep the product from
    // overflowing before Saturate.
    return Saturate(r->perEnemy * enemies + distance / r->distanceDivisor);
}

} // namespace

// Replaces the previous sink; null turns the sending off.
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

// Completes the whole record before any attempt to write, because a failed save hands this same
// record to the run-time copy. Returns whether the file was written.
bool PlayerStaticDataHandler::SaveData(const TruckData& truckData, const PlayerSessionData& s) {
    using R = PlayerStaticRunTimeData;
    const FirePointData* guns = truckData.firePointData.get();
    const bool tooManyGuns = guns && guns->gunsConfigurations.size() > PlayerSerializableData::kGunSlots;

    PlayerSerializableData d;
    d.truckType = std::int32_t(truckData.truckType);
    d.firePointType = std::int32_t(truckData.firePointType);
    if (guns) {
        // With 4 configurations, slots 0 to 3 are filled and 4 to 11 keep their initial zeros.
        for (size_t i = 0; i < std::min(guns->gunsConfigurations.size(), PlayerSerializableData::kGunSlots);
             ++i) {
            const GunConfiguration& c = guns->gunsConfigurations[i];
            d.gunTypes[i] = std::int32_t(c.gunType);
            d.battleTypes[i] = std::int32_t(c.battleType);
            d.locationPaths[i] = std::int32_t(c.locationPath);
            d.trackingGroups[i] = std::int32_t(c.trackingGroup);
            d.gunDataTypes[i] = std::int32_t(c.gunDataType);
        }
    }

    // The old best is taken from the run-time copy, not from the file, so the saved progress must
    // have been loaded before.
    d.maxTraveledDistancePerSession = Record(s.traveledDistance, R::maxTraveledDistancePerSession,
                                             &Boards::MaxTraveledDistanceInOneSession_ID);
    d.maxDefeatedEnemiesPerSession = Record(s.defeatedEnemies, R::maxDefeatedEnemiesPerSession,
                                            &Boards::MaxDefeatedEnemiesInOneSession_ID);
    // Travel time has no board here, so a plain maximum is enough.
    d.maxTraveledTimePerSession = std::max(s.traveledTime, R::maxTraveledTimePerSession);
    // A session that ended before the time point carries 0, which cannot beat a stored best of 0
    // or more.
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
    // Adds only the pay for enemies and distance. Other coins must be in the run-time copy before
    // the call, as the session handler does with the task reward.
    d.coins = Saturate(std::int64_t(R::coins) + RewardCoinsForSession(s.defeatedEnemies, s.traveledDistance));

    // Refused only now, so that the session's gains in d still reach the run-time copy; that
    // record carries just the first 12 guns.
    if (tooManyGuns) {
        Debug::LogError("saving " + PlayerDataPath() + " refused: FirePointData " + guns->name() + " has " +
                        std::to_string(guns->gunsConfigurations.size()) +
                        " gun configurations, the file holds " +
                        std::to_string(PlayerSerializableData::kGunSlots));
        return Saved(false, d);
    }
    return Saved(SaveRecord(PlayerDataPath(), d.ToNrbf()), d);
}

std::optional<PlayerSerializableData> PlayerStaticDataHandler::LoadData() {
    return LoadRecord<PlayerSerializableData>(PlayerDataPath(), true);
}

// Does not pass through Saved: a failure is logged and returned, but posts no notice and keeps no
// copy of the choice.
bool PlayerStaticDataHandler::SaveAdConsent(bool showNONPersonalzedAd) {
    return SaveRecord(AdConsentPath(), AdvertisementConsentData{showNONPersonalzedAd}.ToNrbf());
}

// An empty result means that no stored choice was accepted, which differs from a stored false.
std::optional<AdvertisementConsentData> PlayerStaticDataHandler::LoadAdConsent() {
    return LoadRecord<AdvertisementConsentData>(AdConsentPath(), false);
}

bool PlayerStaticDataHandler::SetGPGSAutoEntry(bool enabled) {
    return SaveRecord(GPGSAutoEntryPath(), GPGSAutoEntry{enabled}.ToNrbf());
}

std::optional<GPGSAutoEntry> PlayerStaticDataHandler::GPGSAutoEntryStat() {
    return LoadRecord<GPGSAutoEntry>(GPGSAutoEntryPath(), false);
}

// Uses the fire point type published at the time of the call, so asking after a change of type can
// give a different figure than SaveData paid.
std::int32_t PlayerStaticDataHandler::RewardCoinsForSession(std::int32_t defeatedEnemies,
                                                            std::int32_t traveledDistance) {
    return Reward(true, defeatedEnemies, traveledDistance);
}

std::int32_t PlayerStaticDataHandler::RewardExperienceForSession(std::int32_t defeatedEnemies,
                                                                 std::int32_t traveledDistance) {
    return Reward(false, defeatedEnemies, traveledDistance);
}

} // namespace ih
