// Streams assembled here from the documented record layouts, field by field, and compared with what our
// writer emits. The codes are spelled out again on purpose rather than taken from the library under test.
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/session/AdvertisementConsentData.h"
#include "game/session/GPGSAutoEntry.h"
#include "game/session/PlayerSerializableData.h"
#include "tests/engine/serial/NrbfTestStream.h"

#include <gtest/gtest.h>

#include <climits>

namespace ih {
namespace {

using test::NrbfTestStream;

// Record kinds.
constexpr std::uint8_t kHeader = 0x00, kClassWithMembersAndTypes = 0x05, kObjectString = 0x06,
                       kMemberReference = 0x09, kMessageEnd = 0x0B, kLibrary = 0x0C, kArrayOfPrimitive = 0x0F;
// Member kinds and primitive kinds.
constexpr std::uint8_t kPrimitive = 0x00, kPrimitiveArray = 0x07, kBoolean = 0x01, kInt32 = 0x08;

// Used only for the stream that is read. The reader must report this name unchanged, while our
// writer puts kSaveLibraryName in the same place.
constexpr const char* kOtherLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The single values all differ, and so do the five arrays, so two members swapped in reading or
// writing would show. INT_MAX and INT_MIN take both ends of the 32-bit range through the trip.
// Each array has twelve slots, the length that GoldenPlayerStream writes out.
PlayerSerializableData SampleRecord() {
    PlayerSerializableData r;
    r.truckType = 3;
    r.firePointType = 0b1011;
    r.gunTypes = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0};
    r.battleTypes = {0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
    r.locationPaths = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    r.trackingGroups = {1, 1, 2, 2, 3, 3, 0, 0, 0, 0, 0, 0};
    r.gunDataTypes = {111, 211, 321, 999, 100, 0, 0, 0, 0, 0, 0, INT_MAX};
    r.totalTraveledDistance = 123456;
    r.maxTraveledDistancePerSession = 4567;
    r.totalDefeatedEnemies = 321;
    r.maxDefeatedEnemiesPerSession = 42;
    r.totalTraveledTime = 98765;
    r.maxTraveledTimePerSession = 611;
    r.maxTraveledDistance_1Minute = 900;
    r.maxTraveledDistance_3Minutes = 2700;
    r.maxTraveledDistance_5Minutes = 4400;
    r.coins = -17; // signed on purpose: a debt must survive the trip
    r.experience = INT_MIN;
    return r;
}

// The root id 1 must match the object id in the class record that follows. Returns the stream so
// that calls can be chained.
NrbfTestStream& Header(NrbfTestStream& s) {
    // Header: record kind, root id, header id (-1: no headers), major version 1, minor version 0.
    return s.U8(kHeader).I32(1).I32(-1).I32(1).I32(0);
}

// Id 2 is what the class record names as its library, so ids for arrays and strings start at 3.
NrbfTestStream& Library(NrbfTestStream& s, std::string_view libraryName) {
    // Library: record kind, library id, name.
    return s.U8(kLibrary).I32(2).Str(libraryName);
}

// Builds the whole expected stream by hand: header, library, class record, member values, the five
// arrays, end mark. Names, kinds, extra type info and values are four separate runs in the same
// member order, so adding or moving a member means changing all of them, the count 18 and the
// array ids.
std::vector<std::uint8_t> GoldenPlayerStream(const PlayerSerializableData& r, std::string_view libraryName) {
    const char* names[] = {"truckType",
                           "firePointType",
                           "gunTypes",
                           "battleTypes",
                           "locationPaths",
                           "trackingGroups",
                           "gunDataTypes",
                           "totalTraveledDistance",
                           "maxTraveledDistancePerSession",
                           "totalDefeatedEnemies",
                           "maxDefeatedEnemiesPerSession",
                           "totalTraveledTime",
                           "maxTraveledTimePerSession",
                           "maxTraveledDistance_1Minute",
                           "maxTraveledDistance_3Minutes",
                           "maxTraveledDistance_5Minutes",
                           "coins",
                           "experience"};
    NrbfTestStream s;
    Header(s);
    Library(s, libraryName);
    // Class record: kind, object id, class name, member count, member names.
    s.U8(kClassWithMembersAndTypes).I32(1).Str("PlayerSerializableData").I32(18);
    for (const char* name : names)
        s.Str(name);
    // Member kinds: two Int32, five Int32 arrays, eleven Int32.
    s.Bytes({kPrimitive, kPrimitive});
    for (int i = 0; i < 5; ++i)
        s.U8(kPrimitiveArray);
    for (int i = 0; i < 11; ++i)
        s.U8(kPrimitive);
    // Additional info: the primitive kind of each primitive and primitive-array member.
    for (int i = 0; i < 18; ++i)
        s.U8(kInt32);
    s.I32(2); // library id
    // Member values: primitives inline, arrays by reference to ids 3..7.
    s.I32(r.truckType).I32(r.firePointType);
    // These point forward: the array records with these ids come only after the last member value.
    for (int id = 3; id <= 7; ++id)
        s.U8(kMemberReference).I32(id);
    for (std::int32_t v : {r.totalTraveledDistance, r.maxTraveledDistancePerSession, r.totalDefeatedEnemies,
                           r.maxDefeatedEnemiesPerSession, r.totalTraveledTime, r.maxTraveledTimePerSession,
                           r.maxTraveledDistance_1Minute, r.maxTraveledDistance_3Minutes,
                           r.maxTraveledDistance_5Minutes, r.coins, r.experience})
        s.I32(v);
    // Arrays: kind, object id, length, primitive kind, elements.
    std::int32_t id = 3;
    // Ids go by position, so this order must be that of the names above: gunTypes gets 3 and
    // gunDataTypes gets 7.
    for (const auto* slots :
         {&r.gunTypes, &r.battleTypes, &r.locationPaths, &r.trackingGroups, &r.gunDataTypes}) {
        s.U8(kArrayOfPrimitive).I32(id++).I32(12).U8(kInt32);
        for (std::int32_t v : *slots)
            s.I32(v);
    }
    s.U8(kMessageEnd);
    return s.bytes();
}

// The smallest record of this kind: one Boolean member held inline, so only ids 1 and 2 occur and
// no array follows.
std::vector<std::uint8_t> GoldenBoolStream(std::string_view className, std::string_view member, bool value,
                                           std::string_view libraryName) {
    NrbfTestStream s;
    Header(s);
    Library(s, libraryName);
    s.U8(kClassWithMembersAndTypes).I32(1).Str(className).I32(1).Str(member);
    // In order: the member kind, its primitive kind, and the library id as a full Int32.
    s.U8(kPrimitive).U8(kBoolean).I32(2);
    s.U8(value ? 1 : 0).U8(kMessageEnd);
    return s.bytes();
}

// WriteNrbf returns an error or nothing. EXPECT is used since gtest's ASSERT macros work only in
// functions returning void; after a failure the caller still gets whatever was written to compare.
std::vector<std::uint8_t> Written(const NrbfObject& object) {
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(WriteNrbf(object, out).has_value());
    return out;
}

TEST(NrbfGolden, PlayerRecordReadsFromAnotherLibraryAndWritesTheSameBytes) {
    const PlayerSerializableData record = SampleRecord();
    const auto foreign = GoldenPlayerStream(record, kOtherLibrary);
    auto object = ReadNrbf(foreign);
    // Stops the test here on a failed read, before value() is used below.
    ASSERT_TRUE(object) << object.error();
    EXPECT_EQ(object.value().libraryName, kOtherLibrary);
    auto read = PlayerSerializableData::FromNrbf(object.value());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), record);

    // The source had the other library name, yet the expected bytes differ from it only in that
    // name: ToNrbf has to supply our own.
    EXPECT_EQ(Written(record.ToNrbf()), GoldenPlayerStream(record, kSaveLibraryName));
}

TEST(NrbfGolden, ConsentAndAutoEntryRecords) {
    // Both values are run, so a reader or writer stuck on one of them fails in the other pass.
    for (bool value : {false, true}) {
        SCOPED_TRACE(value);
        // The one-letter library names, here and for the second record, show that these records
        // load whatever library the stream names.
        auto consent =
            ReadNrbf(GoldenBoolStream("AdvertisementConsentData", "showNONPersonalizedAd", value, "X"));
        ASSERT_TRUE(consent) << consent.error();
        auto consentRecord = AdvertisementConsentData::FromNrbf(consent.value());
        ASSERT_TRUE(consentRecord) << consentRecord.error();
        EXPECT_EQ(consentRecord.value().showNONPersonalizedAd, value);
        EXPECT_EQ(
            Written(AdvertisementConsentData{value}.ToNrbf()),
            GoldenBoolStream("AdvertisementConsentData", "showNONPersonalizedAd", value, kSaveLibraryName));

        auto entry = ReadNrbf(GoldenBoolStream("GPGSAutoEntry", "enabled", value, "Y"));
        ASSERT_TRUE(entry) << entry.error();
        auto entryRecord = GPGSAutoEntry::FromNrbf(entry.value());
        ASSERT_TRUE(entryRecord) << entryRecord.error();
        EXPECT_EQ(entryRecord.value().enabled, value);
        EXPECT_EQ(Written(GPGSAutoEntry{value}.ToNrbf()),
                  GoldenBoolStream("GPGSAutoEntry", "enabled", value, kSaveLibraryName));
    }
}

// Ids follow member order, not the order of the records in the stream: title is 3, values 4 and
// body 5, though the array's record comes last.
TEST(NrbfGolden, StringMembersGoInlineWithTheNextObjectId) {
    NrbfObject object{"Note", "Lib", {}};
    object.Add("title", std::string("Привет")); // two-byte UTF-8 characters: the length counts bytes
    object.Add("values", std::vector<std::int32_t>{7});
    object.Add("body", std::string(200, 'x')); // a length of two prefix bytes

    NrbfTestStream s;
    Header(s);
    Library(s, "Lib");
    s.U8(kClassWithMembersAndTypes).I32(1).Str("Note").I32(3).Str("title").Str("values").Str("body");
    // A string kind carries no extra info, so three kinds are followed by a single primitive kind,
    // that of the array, and then by library id 2.
    s.Bytes({0x01, kPrimitiveArray, 0x01, kInt32}).I32(2); // String, Int32[], String
    // Six letters of two bytes each give the length 12, written by hand as one byte.
    s.U8(kObjectString).I32(3).Bytes({12}).Raw("Привет");
    s.U8(kMemberReference).I32(4);
    // The length goes out in groups of seven bits, lowest first, with the top bit set while more
    // follow: 200 = 1 * 128 + 72, so 72 + 128 = 0xC8, then 0x01.
    s.U8(kObjectString).I32(5).Bytes({0xC8, 0x01}).Raw(std::string(200, 'x'));
    // Id 4, length 1, then the single element 7. Only the reference stood among the members.
    s.U8(kArrayOfPrimitive).I32(4).I32(1).U8(kInt32).I32(7);
    s.U8(kMessageEnd);
    const std::vector<std::uint8_t>& expected = s.bytes();

    EXPECT_EQ(Written(object), expected);
    // The hand-made bytes are read rather than the writer's output, so a mistake shared by reader
    // and writer cannot cancel out.
    auto read = ReadNrbf(expected);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), object);
}

} // namespace
} // namespace ih
