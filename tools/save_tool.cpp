// `save show|set`: the player's save files for testers and designers. `show` prints the three files
// of a data folder as JSON without touching them; `set` changes single fields of "/player.data"
// (coins, experience, records, truck, fire-point level, the gun and its levels on any gun point) and
// writes the file through the game's own save, so it is exactly what the game would have written.
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/NrbfReader.h"
#include "game/session/PlayerSessionData.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/TruckData.h"
#include "tools/ToolRegistry.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace ih {
namespace {

namespace fs = std::filesystem;
using R = PlayerStaticRunTimeData;

// The figures of the record that are plain counts, with where the run-time copy keeps them.
struct Figure {
    // The key on both sides: show prints the figure under it and set finds the figure by it, so a
    // name read off the JSON can be typed back.
    const char* name;
    std::int32_t PlayerSerializableData::*saved;
    std::int32_t* runTime;
};
// One row makes a figure both visible in show and settable in set. Apply stops at the first row
// whose name matches, so names must not repeat.
const Figure kFigures[] = {
    {"totalTraveledDistance", &PlayerSerializableData::totalTraveledDistance, &R::totalTraveledDistance},
    {"maxTraveledDistancePerSession", &PlayerSerializableData::maxTraveledDistancePerSession,
     &R::maxTraveledDistancePerSession},
    {"totalDefeatedEnemies", &PlayerSerializableData::totalDefeatedEnemies, &R::totalDefeatedEnemies},
    {"maxDefeatedEnemiesPerSession", &PlayerSerializableData::maxDefeatedEnemiesPerSession,
     &R::maxDefeatedEnemiesPerSession},
    {"totalTraveledTime", &PlayerSerializableData::totalTraveledTime, &R::totalTraveledTime},
    {"maxTraveledTimePerSession", &PlayerSerializableData::maxTraveledTimePerSession,
     &R::maxTraveledTimePerSession},
    {"maxTraveledDistance_1Minute", &PlayerSerializableData::maxTraveledDistance_1Minute,
     &R::maxTraveledDistance_1Minute},
    {"maxTraveledDistance_3Minutes", &PlayerSerializableData::maxTraveledDistance_3Minutes,
     &R::maxTraveledDistance_3Minutes},
    {"maxTraveledDistance_5Minutes", &PlayerSerializableData::maxTraveledDistance_5Minutes,
     &R::maxTraveledDistance_5Minutes},
    {"coins", &PlayerSerializableData::coins, &R::coins},
    {"experience", &PlayerSerializableData::experience, &R::experience},
};

// The member's name, or its number when the file holds a value the game does not know.
template <class E> nlohmann::ordered_json NameOf(std::int32_t v) {
    const std::string_view n = EnumToName(static_cast<E>(v));
    return n.empty() ? nlohmann::ordered_json(v) : nlohmann::ordered_json(std::string(n));
}

// The name is tried first, then the text as a number. A number counts only if the enum has a
// member of that value, so a typing slip cannot put an unknown value into the save.
template <class E> std::optional<E> ParseEnum(std::string_view text) {
    if (auto m = EnumFromName<E>(text)) return m;
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // must be compared too: 12x leaves end at the x and is refused.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    if (!EnumIsDefined(static_cast<E>(v))) return std::nullopt;
    return static_cast<E>(v);
}

std::optional<std::int32_t> ParseCount(std::string_view text) {
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // 2147483648 does not fit and sets ec, 5k stops before the k, and -1 parses well but falls to
    // the sign test. 0 is accepted.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v < 0) return std::nullopt;
    return v;
}

nlohmann::ordered_json PlayerJson(const PlayerSerializableData& d) {
    nlohmann::ordered_json j;
    j["truckType"] = NameOf<GameEnums::Truck>(d.truckType);
    j["firePointType"] = NameOf<GameEnums::FirePointType>(d.firePointType);
    j["guns"] = nlohmann::ordered_json::array();
    // The record keeps the guns as five parallel arrays, so index i must be the same in all of
    // them to describe one gun. gunDataType is printed as the stored number, not as a name.
    for (size_t i = 0; i < PlayerSerializableData::kGunSlots; ++i)
        j["guns"].push_back({{"locationPath", NameOf<GameEnums::GunLocation>(d.locationPaths[i])},
                             {"gunType", NameOf<GameEnums::Gun>(d.gunTypes[i])},
                             {"battleType", NameOf<GameEnums::BattleType>(d.battleTypes[i])},
                             {"trackingGroup", NameOf<GameEnums::TrackingGroup>(d.trackingGroups[i])},
                             {"gunDataType", d.gunDataTypes[i]}});
    for (const Figure& f : kFigures)
        j[f.name] = d.*f.saved;
    return j;
}

// One file read as the game reads it, but never moved aside: looking must not change anything.
template <class Record> nlohmann::ordered_json FileJson(const std::string& path, bool& damaged) {
    std::error_code ec;
    // A missing file gives JSON null and is no damage: the exit code of show stays 0, and Set
    // takes the null as a new player. With ec passed, a failed lookup also ends here instead of
    // throwing.
    if (!fs::exists(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    NrbfResult<NrbfObject> object = ReadNrbf(bytes);
    // Both layers of reading report alike: bytes that do not parse here, and an object that does
    // not fit the record below. Set looks for the key "damaged" to stop. The flag is only raised,
    // not cleared, so one bool gathers the result of several files.
    if (!object) {
        damaged = true;
        return {{"damaged", object.error()}};
    }
    NrbfResult<Record> record = Record::FromNrbf(object.value());
    if (!record) {
        damaged = true;
        return {{"damaged", record.error()}};
    }
    // The branches not chosen are discarded for a given Record, which is needed because the three
    // record types have different members.
    if constexpr (std::is_same_v<Record, PlayerSerializableData>) {
        return PlayerJson(record.value());
    } else if constexpr (std::is_same_v<Record, AdvertisementConsentData>) {
        return {{"showNONPersonalizedAd", record.value().showNONPersonalizedAd}};
    } else {
        return {{"enabled", record.value().enabled}};
    }
}

nlohmann::ordered_json AllFiles(bool& damaged) {
    return {{"player.data", FileJson<PlayerSerializableData>(PlayerStaticDataHandler::PlayerDataPath(), damaged)},
            {"adconsent.data", FileJson<AdvertisementConsentData>(PlayerStaticDataHandler::AdConsentPath(), damaged)},
            {"gpgsautoent.data", FileJson<GPGSAutoEntry>(PlayerStaticDataHandler::GPGSAutoEntryPath(), damaged)}};
}

int Show() {
    bool damaged = false;
    std::printf("%s\n", AllFiles(damaged).dump(2).c_str());
    return damaged ? 1 : 0;
}

// Applies one "field=value" to the run-time copy; an error text for anything it cannot take.
std::string Apply(const std::string& assignment, TruckData& truck) {
    // Only the first equals sign splits, so coins=5=6 gives the value 5=6, which ParseCount
    // refuses. coins= gives an empty value and is refused too.
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos) return "\"" + assignment + "\" is not field=value";
    const std::string field = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    const std::string bad = "\"" + value + "\" is no value for " + field;
    for (const Figure& f : kFigures)
        if (field == f.name) {
            auto v = ParseCount(value);
            if (!v) return bad + " (a whole number from 0 to 2147483647)";
            *f.runTime = *v;
            return "";
        }
    if (field == "truck" || field == "truckType") {
        auto v = ParseEnum<GameEnums::Truck>(value);
        if (!v) return bad + " (APACH, FLATNOSE, GAZ, GMC, KENWORTH, LILMAC, RUBY, ZIL)";
        truck.truckType = *v;
        return "";
    }
    if (field == "level" || field == "firePointType") {
        // The player's levels by number, as the shop counts them, or any fire point type by name.
        using F = GameEnums::FirePointType;
        const F levels[] = {F::D_FPType, F::DM_FPType, F::DMP_FPType, F::DCMP_FPType};
        std::optional<F> v;
        // level=3 gives index 2 and so DMP_FPType. The digits belong to level alone:
        // firePointType=3 goes to the name lookup instead, as does a level outside 1 to 4.
        if (field == "level" && value.size() == 1 && value[0] >= '1' && value[0] <= '4')
            v = levels[value[0] - '1'];
        else if (auto named = EnumFromName<F>(value))
            v = named;
        if (!v) return bad + " (1 to 4, or a fire point type such as DM_FPType)";
        truck.firePointType = *v;
        return "";
    }
    // At most one flag is true, since gunData. has a D where gun. has its dot. rfind from position
    // 0 tests the start of the text only.
    const bool gun = field.rfind("gun.", 0) == 0, gunData = field.rfind("gunData.", 0) == 0;
    if (gun || gunData) {
        const std::string location = field.substr(field.find('.') + 1);
        // An unknown location name and a known location this truck has no configuration for get
        // different messages, so the tester can tell a typing slip from a place that is not set
        // up.
        if (!EnumFromName<GameEnums::GunLocation>(location)) return "no gun location named \"" + location + "\"";
        GunConfiguration* c = truck.firePointData->GetConfigOnLocation(location);
        if (!c) return truck.firePointData->name() + " has no configuration for " + location;
        if (gun) {
            auto v = EnumFromName<GameEnums::Gun>(value);
            if (!v) return bad + " (None or a gun name such as RocketLauncher1)";
            c->gunType = *v;
        } else {
            auto v = ParseEnum<GameEnums::GunDataType>(value);
            if (!v) return bad + " (a gun data code from 111 to 333, or its name such as HrHdHs)";
            c->gunDataType = *v;
        }
        return "";
    }
    return "no field named \"" + field + "\"";
}

int Set(const std::vector<std::string>& assignments) {
    bool damaged = false;
    const nlohmann::ordered_json before = AllFiles(damaged);
    // Only damage to player.data stops the run, before anything is changed; the state of the other
    // two files is merely shown. Going on would replace a save that could not be read.
    if (before["player.data"].is_object() && before["player.data"].contains("damaged")) {
        std::fprintf(stderr, "save set: %s cannot be read (%s); it was left as it is\n",
                     PlayerStaticDataHandler::PlayerDataPath().c_str(),
                     before["player.data"]["damaged"].get<std::string>().c_str());
        return 1;
    }
    auto authored = AssetDatabase::Load<TruckData>("PlayerTruckData");
    if (!authored || !authored->firePointData) {
        std::fprintf(stderr, "save set: no PlayerTruckData with its FirePointData under %s\n",
                     AssetDatabase::root().c_str());
        return 1;
    }
    // Both the truck and the fire point data it refers to are cloned, because Apply changes them
    // and the loaded asset has to keep its authored values.
    auto truck = std::static_pointer_cast<TruckData>(authored->Clone());
    truck->firePointData = std::static_pointer_cast<FirePointData>(authored->firePointData->Clone());
    // Clear comes before the truck is handed over. From then on the run-time copy and the local
    // pointer share one truck, so Apply edits the same object that the run-time copy holds.
    R::Clear();
    R::playerTruckData = truck;
    if (before["player.data"].is_null()) {
        // No save yet: the new player of a first launch, without the start coins unless given.
        truck->ResetData();
    } else {
        R::LoadData();
    }
    // Applied in the order given, so of coins=1 coins=2 the last one stays. Until all are accepted
    // only memory has changed, which is why an error at any field leaves the file as it was.
    for (const std::string& a : assignments)
        if (std::string error = Apply(a, *truck); !error.empty()) {
            std::fprintf(stderr, "save set: %s; nothing was written\n", error.c_str());
            return 1;
        }
    std::error_code ec;
    // ec keeps a failure here from throwing; the result of SaveData decides the exit code.
    fs::create_directories(Application::persistentDataPath(), ec);
    // A record below zero in an edited file would be "beaten" by the empty session and sent to the
    // leaderboard handler, a scene singleton.
    SceneManager::CreateEmptyScene("save-tool");
    if (!PlayerStaticDataHandler::SaveData(*truck, PlayerSessionData(0, 0, 0))) return 1;
    // Read back from disk, so the print shows what was written and not what memory holds.
    const nlohmann::ordered_json after = AllFiles(damaged);
    std::printf("%s\n", after.dump(2).c_str());
    return 0;
}

struct Options {
    std::string dataDir;
    std::vector<std::string> assignments;
    bool show = false, set = false;
};

[[maybe_unused]] const bool kSaveTool = tools::RegisterTool(
    {"save", "show the save files of a data folder as JSON, or set single fields of player.data",
     [](CLI::App& sub) {
         // Shared, because the parser fills the options after this function has returned and the
         // returned function reads them later still.
         auto o = std::make_shared<Options>();
         sub.require_subcommand(1);
         CLI::App* show = sub.add_subcommand("show", "print player.data, adconsent.data and gpgsautoent.data");
         show->add_option("--data-dir", o->dataDir, "the data folder")->required();
         show->callback([o] { o->show = true; });
         CLI::App* set = sub.add_subcommand(
             "set", "change fields of player.data: coins=N experience=N truck=GMC level=1..4 "
                    "gun.PlatformLeft=RocketLauncher1 gunData.PlatformLeft=333, and the records and totals "
                    "by their names in the file (maxTraveledDistancePerSession=N ...)");
         set->add_option("--data-dir", o->dataDir, "the data folder")->required();
         set->add_option("fields", o->assignments, "field=value ...")->required();
         set->callback([o] { o->set = true; });
         return std::function<int()>([o] {
             // Must come before Show and Set, which ask for the file paths as they run.
             Application::SetPersistentDataPath(o->dataDir);
             // Echo is off so that an error is not printed as it happens and again by the loop
             // below.
             Debug::SetEchoToStderr(false);
             const int code = o->show ? Show() : Set(o->assignments);
             // The game's save code logs its failures; say them here, where the tester looks.
             for (const LogEntry& e : Debug::captured())
                 if (e.level == LogLevel::Error) std::fprintf(stderr, "%s\n", e.text.c_str());
             return code;
         });
     }});

} // namespace
} // namespace ih
