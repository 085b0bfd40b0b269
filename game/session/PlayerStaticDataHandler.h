#pragma once
#include "game/session/AdvertisementConsentData.h"
#include "game/session/GPGSAutoEntry.h"
#include "game/session/PlayerSerializableData.h"
#include "game/session/PlayerSessionData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ih {

class TruckData;

/// Reads and writes the three save files in the persistent data folder through SaveFile: every save
/// replaces its file whole and atomically and keeps the file it replaced as "<file>.last-good" (a save
/// of what the file already holds writes nothing). A damaged
/// file is moved aside (kept as "<file>.damaged-<time>", one warning naming it) and its last good copy
/// takes its place; a file the storage refuses to read is left alone and not saved for the run. For
/// "/player.data" the player is told through SaveNotices.
class PlayerStaticDataHandler {
public:
    /// Writes "/player.data" from the run-time copy, `truckData` and one session's results: records
    /// beaten strictly go to their leaderboards, totals and rewards are added. The run-time copy is not
    /// changed. False (with an error line, the old file kept) if the file could not be written or the
    /// fire point has more configurations than the file has slots; the run-time copy then takes the
    /// record (PlayerStaticRunTimeData::unsavedProgress), so the session's results stay for the next save.
    static bool SaveData(const TruckData& truckData, const PlayerSessionData& playerSessionData);
    /// The saved record, or nothing ("saved data not found in<path>" when there is no file).
    static std::optional<PlayerSerializableData> LoadData();

    static bool SaveAdConsent(bool showNONPersonalzedAd);
    static std::optional<AdvertisementConsentData> LoadAdConsent();

    static bool SetGPGSAutoEntry(bool enabled);
    static std::optional<GPGSAutoEntry> GPGSAutoEntryStat();

    /// Coins a session pays, by the player truck's current fire point type (0 for types without a rate).
    static std::int32_t RewardCoinsForSession(std::int32_t defeatedEnemies, std::int32_t traveledDistance);
    /// Experience a session pays, by the player truck's current fire point type.
    static std::int32_t RewardExperienceForSession(std::int32_t defeatedEnemies,
                                                   std::int32_t traveledDistance);

    /// Receives each record a save finds beaten: the session's value and the board's ID. The
    /// leaderboard handler plugs itself in; with none, records are only saved.
    using NewRecordSink = void (*)(std::int32_t value, const std::string& leaderboardID);
    static void SetNewRecordSink(NewRecordSink sink);

    /// Full paths of the three files.
    static std::string PlayerDataPath();
    static std::string AdConsentPath();
    static std::string GPGSAutoEntryPath();
};

} // namespace ih
