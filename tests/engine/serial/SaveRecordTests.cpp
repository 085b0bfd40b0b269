// The three save records: through the stream and back, and the errors for records that do not fit.
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/session/AdvertisementConsentData.h"
#include "game/session/GPGSAutoEntry.h"
#include "game/session/PlayerSerializableData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace ih {
namespace {

// Takes a save record through ToNrbf, WriteNrbf, ReadNrbf and FromNrbf, and returns the first
// error met on the way. The round-trip test uses it for all three record types. The other tests
// work on the NrbfObject between those steps: they check the members it declares, or change it and
// see whether FromNrbf still accepts it. Player misfits pass through a real stream first, while
// the remaining checks hand the object over directly.
template <class Record> NrbfResult<Record> ThroughStream(const Record& record) {
    std::vector<std::uint8_t> bytes;
    if (auto error = WriteNrbf(record.ToNrbf(), bytes)) return *error;
    auto object = ReadNrbf(bytes);
    if (!object) return NrbfError{object.error()};
    return Record::FromNrbf(object.value());
}

PlayerSerializableData DistinctRecord() {
    // Every member a different value, so a swapped pair of members shows.
    PlayerSerializableData r;
    // Counts up from -40, so negative values are covered too: truckType is -40, firePointType -39,
    // and the 60 array slots run from -38 to 21.
    std::int32_t next = -40;
    r.truckType = next++;
    r.firePointType = next++;
    // The list holds pointers, so the loop fills the arrays of r itself and not copies.
    for (auto* slots : {&r.gunTypes, &r.battleTypes, &r.locationPaths, &r.trackingGroups, &r.gunDataTypes})
        for (std::int32_t& v : *slots)
            v = next++;
    for (std::int32_t* v :
         {&r.totalTraveledDistance, &r.maxTraveledDistancePerSession, &r.totalDefeatedEnemies,
          &r.maxDefeatedEnemiesPerSession, &r.totalTraveledTime, &r.maxTraveledTimePerSession,
          &r.maxTraveledDistance_1Minute, &r.maxTraveledDistance_3Minutes, &r.maxTraveledDistance_5Minutes})
        *v = next++ * 1000;
    // The two ends of the 32-bit range, which a narrower or unsigned step on the way would change.
    r.coins = INT_MAX;
    r.experience = INT_MIN;
    return r;
}

TEST(SaveRecords, RoundTrips) {
    const PlayerSerializableData player = DistinctRecord();
    auto readPlayer = ThroughStream(player);
    ASSERT_TRUE(readPlayer) << readPlayer.error();
    EXPECT_EQ(readPlayer.value(), player);
    // A record with nothing set must survive as well, arrays included.
    auto emptyPlayer = ThroughStream(PlayerSerializableData{});
    ASSERT_TRUE(emptyPlayer) << emptyPlayer.error();
    EXPECT_EQ(emptyPlayer.value(), PlayerSerializableData{});

    // Both values are needed: a flag that always came back the same would pass with one of them.
    for (bool value : {false, true}) {
        auto consent = ThroughStream(AdvertisementConsentData{value});
        ASSERT_TRUE(consent) << consent.error();
        EXPECT_EQ(consent.value().showNONPersonalizedAd, value);
        auto entry = ThroughStream(GPGSAutoEntry{value});
        ASSERT_TRUE(entry) << entry.error();
        EXPECT_EQ(entry.value().enabled, value);
    }
}

TEST(SaveRecords, PlayerRecordDeclaresTheStoredMembersInOrder) {
    const NrbfObject object = PlayerSerializableData{}.ToNrbf();
    EXPECT_EQ(object.className, "PlayerSerializableData");
    // Spelled out by hand and not taken from the record, so renaming, retyping or reordering a
    // stored member fails here. FromNrbf looks members up by these exact names, so a rename would
    // make existing saves unreadable.
    const std::vector<std::pair<std::string, NrbfKind>> expected = {
        {"truckType", NrbfKind::Int32},
        {"firePointType", NrbfKind::Int32},
        {"gunTypes", NrbfKind::Int32Array},
        {"battleTypes", NrbfKind::Int32Array},
        {"locationPaths", NrbfKind::Int32Array},
        {"trackingGroups", NrbfKind::Int32Array},
        {"gunDataTypes", NrbfKind::Int32Array},
        {"totalTraveledDistance", NrbfKind::Int32},
        {"maxTraveledDistancePerSession", NrbfKind::Int32},
        {"totalDefeatedEnemies", NrbfKind::Int32},
        {"maxDefeatedEnemiesPerSession", NrbfKind::Int32},
        {"totalTraveledTime", NrbfKind::Int32},
        {"maxTraveledTimePerSession", NrbfKind::Int32},
        {"maxTraveledDistance_1Minute", NrbfKind::Int32},
        {"maxTraveledDistance_3Minutes", NrbfKind::Int32},
        {"maxTraveledDistance_5Minutes", NrbfKind::Int32},
        {"coins", NrbfKind::Int32},
        {"experience", NrbfKind::Int32},
    };
    // Stops before the loop if the counts differ, as the loop indexes both lists.
    ASSERT_EQ(object.members.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(object.members[i].name, expected[i].first);
        EXPECT_EQ(DeclaredKind(object.members[i].value), expected[i].second) << expected[i].first;
    }
    // Member 2 is gunTypes. Even an unset record stores 12 entries, the length that FromNrbf
    // insists on.
    EXPECT_EQ(std::get<std::vector<std::int32_t>>(object.members[2].value).size(), 12u);
}

struct Misfit {
    const char* name;
    // Changes an object that was valid until then, so the misfit is the single thing wrong with
    // it.
    std::function<void(NrbfObject&)> change;
    const char* expectedError;
};

// Replaces the value and with it the kind, which the cases use to give a member the wrong type. A
// name that matches nothing changes nothing, so it must be spelled exactly as stored. The value is
// moved out at the first match, which relies on member names being unique.
void Set(NrbfObject& o, std::string_view name, NrbfValue value) {
    for (NrbfMember& m : o.members)
        if (m.name == name) m.value = std::move(value);
}
void Remove(NrbfObject& o, std::string_view name) {
    // Drops the member altogether and keeps the others in order; as in Set, an unmatched name has
    // no effect.
    std::erase_if(o.members, [&](const NrbfMember& m) { return m.name == name; });
}

// The lengths 11 and 13 lie on either side of the required 12. The float array has exactly 12
// entries, so its element type is what gets refused and not its length. The Int64 holds 1, which
// would fit an Int32, showing that the declared type counts and not the size of the value.
const Misfit kPlayerMisfits[] = {
    {"OtherClass", [](NrbfObject& o) { o.className = "GPGSAutoEntry"; }, "holds class 'GPGSAutoEntry'"},
    {"MissingMember", [](NrbfObject& o) { Remove(o, "coins"); }, "missing member 'coins'"},
    {"MissingArray", [](NrbfObject& o) { Remove(o, "gunDataTypes"); }, "missing member 'gunDataTypes'"},
    {"WiderInteger", [](NrbfObject& o) { Set(o, "truckType", std::int64_t{1}); },
     "member 'truckType' holds Int64, expected Int32"},
    {"ArrayForInteger", [](NrbfObject& o) { Set(o, "experience", std::vector<std::int32_t>{1}); },
     "member 'experience' holds Int32[], expected Int32"},
    {"OtherArrayType", [](NrbfObject& o) { Set(o, "battleTypes", std::vector<float>(12)); },
     "member 'battleTypes' holds Single[], expected Int32[]"},
    {"NullArray", [](NrbfObject& o) { Set(o, "gunTypes", NrbfNull{NrbfKind::Int32Array}); },
     "member 'gunTypes' is null"},
    {"ShortArray", [](NrbfObject& o) { Set(o, "locationPaths", std::vector<std::int32_t>(11)); },
     "member 'locationPaths' holds 11 entries, expected 12"},
    {"LongArray", [](NrbfObject& o) { Set(o, "trackingGroups", std::vector<std::int32_t>(13)); },
     "member 'trackingGroups' holds 13 entries, expected 12"},
};

class PlayerRecordMisfit : public testing::TestWithParam<Misfit> {};

TEST_P(PlayerRecordMisfit, IsRefused) {
    NrbfObject object = DistinctRecord().ToNrbf();
    GetParam().change(object);
    // Through the stream, so the reader's view of the change is what the record sees.
    std::vector<std::uint8_t> bytes;
    // These objects are still well formed as streams, so writing and reading must succeed; only
    // FromNrbf may turn them down.
    ASSERT_FALSE(WriteNrbf(object, bytes).has_value());
    auto read = ReadNrbf(bytes);
    ASSERT_TRUE(read) << read.error();
    auto record = PlayerSerializableData::FromNrbf(read.value());
    ASSERT_FALSE(record);
    EXPECT_NE(record.error().find(GetParam().expectedError), std::string::npos) << record.error();
}

INSTANTIATE_TEST_SUITE_P(SaveRecords, PlayerRecordMisfit, testing::ValuesIn(kPlayerMisfits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveRecords, UnknownMembersAndLibraryNameAreIgnored) {
    // A later version may add members, and another build may name its library differently.
    const PlayerSerializableData player = DistinctRecord();
    NrbfObject object = player.ToNrbf();
    object.libraryName = "Another.Module";
    // Goes in before battleTypes and shifts it and all later members by one, so the record reads
    // correctly only if members are found by name and not by position.
    object.members.insert(object.members.begin() + 3, NrbfMember{"addedLater", std::string("x")});
    auto record = PlayerSerializableData::FromNrbf(object);
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record.value(), player);
}

TEST(SaveRecords, FlagRecordsRefuseMisfits) {
    NrbfObject consent = AdvertisementConsentData{true}.ToNrbf();
    NrbfObject entry = GPGSAutoEntry{true}.ToNrbf();

    // Each flag record holds one Boolean, so the class name is what tells them apart and must be
    // checked before the member.
    EXPECT_NE(GPGSAutoEntry::FromNrbf(consent).error().find("holds class 'AdvertisementConsentData'"),
              std::string::npos);
    EXPECT_NE(AdvertisementConsentData::FromNrbf(entry).error().find("holds class 'GPGSAutoEntry'"),
              std::string::npos);
    EXPECT_FALSE(PlayerSerializableData::FromNrbf(entry));

    // The integer 1 must not pass for true. This alters consent, so it has to come after the class
    // checks above.
    Set(consent, "showNONPersonalizedAd", std::int32_t{1});
    EXPECT_NE(AdvertisementConsentData::FromNrbf(consent).error().find("holds Int32, expected Boolean"),
              std::string::npos);
    entry.members[0].name = "Enabled"; // member names are case-sensitive
    EXPECT_NE(GPGSAutoEntry::FromNrbf(entry).error().find("missing member 'enabled'"), std::string::npos);
}

} // namespace
} // namespace ih
