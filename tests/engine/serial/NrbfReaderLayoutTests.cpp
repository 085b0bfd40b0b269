// Layouts that other writers may choose for the same objects: other ids, other order, inline objects, nulls,
// shared strings, the general array record, core-library classes. Each must read to the same values.
#include "engine/serial/NrbfReader.h"
#include "game/session/PlayerSerializableData.h"
#include "tests/engine/serial/NrbfTestStream.h"

#include <gtest/gtest.h>

#include <functional>

namespace ih {
namespace {

using test::NrbfTestStream;

// Assembles streams by hand, without the writer, and checks that ReadNrbf turns each into the
// expected NrbfObject. A table row pairs a builder with that object, and one parameterised test
// compares them, so a further layout needs just a row. Builders start with Begin, whose root id
// must be the id of the class record, and PairClass stops where the member values are due, so
// references, nulls or inline arrays have to follow it. The last test takes a foreign save
// further, through PlayerSerializableData::FromNrbf.
constexpr std::uint8_t kClass = 0x05, kSystemClass = 0x04, kString = 0x06, kBinaryArray = 0x07,
                       kReference = 0x09, kNull = 0x0A, kEnd = 0x0B, kLibrary = 0x0C, kArray = 0x0F;
// Kinds of member in a class record. Their meaning depends on position: 0x07 here is a primitive
// array, but where a record is expected it opens the general array record.
constexpr std::uint8_t kPrimitive = 0x00, kStringMember = 0x01, kPrimitiveArray = 0x07;
// Primitive types, listed in the class record after the member kinds and repeated in each array
// record. A Boolean is 1, the same byte as a string member in the list before.
constexpr std::uint8_t kBoolean = 1, kDouble = 6, kInt32 = 8, kInt64 = 9, kSingle = 11;

// Writes the 17-byte header: one kind byte and four 32-bit integers, the last two being format
// version 1.0.
NrbfTestStream Begin(std::int32_t rootId) {
    NrbfTestStream s;
    s.U8(0).I32(rootId).I32(-1).I32(1).I32(0);
    return s;
}

struct LayoutCase {
    const char* name;
    std::function<NrbfTestStream()> build;
    NrbfObject expected;
};

class NrbfReaderLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(NrbfReaderLayout, ReadsToTheSameValues) {
    // The named local owns the bytes; span() only points into them.
    const NrbfTestStream stream = GetParam().build();
    auto read = ReadNrbf(stream.span());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), GetParam().expected);
}

// Class "Pair" with an Int32[] member "a" and an Int32[] member "b".
NrbfTestStream& PairClass(NrbfTestStream& s, std::int32_t id, std::int32_t libraryId) {
    // Two member kinds, then two primitive types, then the id of a library that the stream must
    // define. The value of a must be written next and that of b after it.
    return s.U8(kClass)
        .I32(id)
        .Str("Pair")
        .I32(2)
        .Str("a")
        .Str("b")
        .Bytes({kPrimitiveArray, kPrimitiveArray})
        .Bytes({kInt32, kInt32})
        .I32(libraryId);
}
NrbfTestStream& IntArray(NrbfTestStream& s, std::int32_t id, std::vector<std::int32_t> values) {
    // The length comes from the vector, so an empty one gives a valid array of 0 elements. The
    // same bytes serve as a separate record or, written straight after the class, as an inline
    // member value.
    s.U8(kArray).I32(id).I32(static_cast<std::int32_t>(values.size())).U8(kInt32);
    for (std::int32_t v : values)
        s.I32(v);
    return s;
}
// The default library matches the name the builders give to the library record; a core-library
// class passes an empty one.
NrbfObject Pair(NrbfValue a, NrbfValue b, std::string library = "L") {
    NrbfObject o{"Pair", std::move(library), {}};
    o.Add("a", std::move(a));
    o.Add("b", std::move(b));
    return o;
}
using Ints = std::vector<std::int32_t>;

const LayoutCase kLayouts[] = {
    {"OtherIdsAndReverseOrder",
     [] {
         auto s = Begin(900);
         s.U8(kLibrary).I32(77).Str("L");
         // Member a refers to 31 and b to 12, while array 12 is written first. Joining arrays to
         // members by order of appearance would swap them; by id, a gets {1} and b gets {2, 2}.
         PairClass(s, 900, 77).U8(kReference).I32(31).U8(kReference).I32(12);
         IntArray(s, 12, {2, 2});
         IntArray(s, 31, {1});
         return s.U8(kEnd);
     },
     Pair(Ints{1}, Ints{2, 2})},
    {"ArraysBeforeTheClass",
     [] {
         auto s = Begin(1);
         s.U8(kLibrary).I32(2).Str("L");
         IntArray(s, 3, {5});
         // An empty array is a value of its own: b must come back as an empty vector and not as a
         // null.
         IntArray(s, 4, {});
         PairClass(s, 1, 2).U8(kReference).I32(3).U8(kReference).I32(4);
         return s.U8(kEnd);
     },
     Pair(Ints{5}, Ints{})},
    {"ArraysInline",
     [] {
         auto s = Begin(1);
         s.U8(kLibrary).I32(2).Str("L");
         PairClass(s, 1, 2);
         IntArray(s, 3, {-1, 0});
         IntArray(s, 4, {INT32_MAX});
         return s.U8(kEnd);
     },
     Pair(Ints{-1, 0}, Ints{INT32_MAX})},
    {"BothMembersShareOneArray",
     [] {
         auto s = Begin(1);
         s.U8(kLibrary).I32(2).Str("L");
         PairClass(s, 1, 2);
         IntArray(s, 3, {4});
         // Member a holds array 3 inline and b refers back to it, so an inline object must be
         // registered under its id as well. Both members end up with {4}.
         s.U8(kReference).I32(3);
         return s.U8(kEnd);
     },
     Pair(Ints{4}, Ints{4})},
    {"NullArray",
     [] {
         auto s = Begin(1);
         s.U8(kLibrary).I32(2).Str("L");
         // The null record carries no type. The kind in the expected NrbfNull comes from the class
         // record, which declares a as Int32[].
         PairClass(s, 1, 2).U8(kNull).U8(kReference).I32(3);
         IntArray(s, 3, {6});
         return s.U8(kEnd);
     },
     Pair(NrbfNull{NrbfKind::Int32Array}, Ints{6})},
    {"LibraryRecordsBeforeAnyRecord",
     [] {
         auto s = Begin(1);
         s.U8(kLibrary).I32(5).Str("unused");
         s.U8(kLibrary).I32(2).Str("L");
         // Library M stands where the value of a is due. The reader has to take it in and go on
         // waiting for that value, or every later member would be off by one.
         PairClass(s, 1, 2).U8(kLibrary).I32(6).Str("M").U8(kReference).I32(3).U8(kReference).I32(4);
         s.U8(kLibrary).I32(7).Str("N");
         IntArray(s, 3, {1});
         IntArray(s, 4, {2});
         return s.U8(kEnd);
     },
     Pair(Ints{1}, Ints{2})},
    {"GeneralArrayRecord",
     [] {
         auto s = Begin(1);
         s.U8(kLibrary).I32(2).Str("L");
         PairClass(s, 1, 2).U8(kReference).I32(3).U8(kReference).I32(4);
         // Object id, array shape (single), rank 1, length, item kind (primitive), primitive kind, elements.
         s.U8(kBinaryArray).I32(3).U8(0).I32(1).I32(2).U8(kPrimitive).U8(kInt32).I32(8).I32(9);
         IntArray(s, 4, {});
         return s.U8(kEnd);
     },
     Pair(Ints{8, 9}, Ints{})},
    {"CoreLibraryClassAndUnreferencedObjects",
     [] {
         auto s = Begin(1);
         s.U8(kString).I32(50).Str("never referenced");
         // Written out in full because this record ends after the primitive types, with no library
         // id, where PairClass would add one.
         s.U8(kSystemClass)
             .I32(1)
             .Str("Pair")
             .I32(2)
             .Str("a")
             .Str("b")
             .Bytes({kPrimitiveArray, kPrimitiveArray})
             .Bytes({kInt32, kInt32});
         s.U8(kReference).I32(3).U8(kReference).I32(3);
         IntArray(s, 3, {3});
         // Nothing refers to array 9 or to string 50; they must be accepted and leave no trace in
         // the object.
         IntArray(s, 9, {9});
         return s.U8(kEnd);
     },
     Pair(Ints{3}, Ints{3}, "")},
    {"EveryKeptKind",
     [] {
         auto s = Begin(1);
         s.U8(kLibrary).I32(2).Str("L");
         s.U8(kClass).I32(1).Str("All").I32(11);
         for (const char* n : {"b", "i", "l", "f", "d", "s", "bs", "is", "ls", "fs", "ds"})
             s.Str(n);
         s.Bytes({kPrimitive, kPrimitive, kPrimitive, kPrimitive, kPrimitive, kStringMember, kPrimitiveArray,
                  kPrimitiveArray, kPrimitiveArray, kPrimitiveArray, kPrimitiveArray});
         // Ten types for eleven members, since the string s has none: the first five belong to b
         // to d, the other five to the arrays bs to ds.
         s.Bytes({kBoolean, kInt32, kInt64, kSingle, kDouble, kBoolean, kInt32, kInt64, kSingle, kDouble});
         s.I32(2);
         // Primitive members are bare values with no record byte, as their types are already
         // declared.
         s.U8(1).I32(-2).I64(INT64_MIN).F32(1.5f).F64(-2.25e300);
         s.U8(kString).I32(3).Str("s");
         // The references 4 to 8 stand for bs, is, ls, fs and ds in that order, and the arrays
         // below use the same ids.
         for (int id = 4; id <= 8; ++id)
             s.U8(kReference).I32(id);
         s.U8(kArray).I32(4).I32(3).U8(kBoolean).Bytes({1, 0, 1});
         IntArray(s, 5, {1, 2});
         s.U8(kArray).I32(6).I32(1).U8(kInt64).I64(1LL << 40);
         s.U8(kArray).I32(7).I32(2).U8(kSingle).F32(0.25f).F32(-0.0f);
         // 1e-310 lies below the smallest normal double, about 2.2e-308, so this checks that a
         // subnormal survives.
         s.U8(kArray).I32(8).I32(1).U8(kDouble).F64(1e-310);
         return s.U8(kEnd);
     },
     [] {
         // Built in a lambda called on the spot, because members are added by calls and the table
         // needs a single expression.
         NrbfObject o{"All", "L", {}};
         o.Add("b", true);
         o.Add("i", std::int32_t{-2});
         o.Add("l", std::int64_t{INT64_MIN});
         o.Add("f", 1.5f);
         o.Add("d", -2.25e300);
         o.Add("s", std::string("s"));
         o.Add("bs", std::vector<bool>{true, false, true});
         o.Add("is", std::vector<std::int32_t>{1, 2});
         o.Add("ls", std::vector<std::int64_t>{1LL << 40});
         o.Add("fs", std::vector<float>{0.25f, -0.0f});
         o.Add("ds", std::vector<double>{1e-310});
         return o;
     }()},
    {"SharedAndNullStrings",
     [] {
         auto s = Begin(1);
         s.U8(kLibrary).I32(2).Str("L");
         s.U8(kClass).I32(1).Str("Names").I32(3).Str("x").Str("y").Str("z");
         s.Bytes({kStringMember, kStringMember, kStringMember}).I32(2);
         // x defines string 3 inline, y refers back to it and z is null, so the two names share
         // one record but read as separate equal values.
         s.U8(kString).I32(3).Str("same").U8(kReference).I32(3).U8(kNull);
         return s.U8(kEnd);
     },
     [] {
         NrbfObject o{"Names", "L", {}};
         o.Add("x", std::string("same"));
         o.Add("y", std::string("same"));
         o.Add("z", NrbfNull{NrbfKind::String});
         return o;
     }()},
};

INSTANTIATE_TEST_SUITE_P(OtherWriters, NrbfReaderLayout, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReaderLayout, PlayerRecordWithForeignIdsAndOrder) {
    // Another writer's take on a save: library first with id 1, root id 5, arrays referenced as 14..10 and
    // written in ascending id order, the last one inline.
    auto s = Begin(5);
    s.U8(kLibrary).I32(1).Str("Some.Other.Module");
    s.U8(kClass).I32(5).Str("PlayerSerializableData").I32(18);
    for (const char* n :
         {"truckType", "firePointType", "gunTypes", "battleTypes", "locationPaths", "trackingGroups",
          "gunDataTypes", "totalTraveledDistance", "maxTraveledDistancePerSession", "totalDefeatedEnemies",
          "maxDefeatedEnemiesPerSession", "totalTraveledTime", "maxTraveledTimePerSession",
          "maxTraveledDistance_1Minute", "maxTraveledDistance_3Minutes", "maxTraveledDistance_5Minutes",
          "coins", "experience"})
        s.Str(n);
    s.Bytes({kPrimitive, kPrimitive, kPrimitiveArray, kPrimitiveArray, kPrimitiveArray, kPrimitiveArray,
             kPrimitiveArray});
    // The eleven integers after the arrays; with the two before and the five arrays they make the
    // 18 members declared above.
    for (int i = 0; i < 11; ++i)
        s.U8(kPrimitive);
    // No member is a string, so all 18 need a primitive type: Int32 for the plain ones and for the
    // elements of the arrays.
    for (int i = 0; i < 18; ++i)
        s.U8(kInt32);
    s.I32(1);
    s.I32(2).I32(7);
    // gunTypes, battleTypes, locationPaths and trackingGroups refer to 14, 13, 12 and 11, the
    // reverse of the order in which those arrays are written.
    for (int id = 14; id >= 11; --id)
        s.U8(kReference).I32(id);
    // Sits between the references and the remaining integers because gunDataTypes is the seventh
    // member and its value must come in that place.
    IntArray(s, 10, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    // Eleven consecutive values, from totalTraveledDistance = 100 to experience = 110, so checking
    // the first and the last shows that none was skipped.
    for (int v = 100; v < 111; ++v)
        s.I32(v);
    // Each array is filled with its own id, so a value read back tells which array its member was
    // joined to.
    for (int id = 11; id <= 14; ++id)
        IntArray(s, id, Ints(12, id));
    s.U8(kEnd);

    auto object = ReadNrbf(s.span());
    ASSERT_TRUE(object) << object.error();
    auto record = PlayerSerializableData::FromNrbf(object.value());
    ASSERT_TRUE(record) << record.error();
    const PlayerSerializableData& r = record.value();
    EXPECT_EQ(r.truckType, 2);
    EXPECT_EQ(r.firePointType, 7);
    PlayerSerializableData::GunSlots fourteens;
    fourteens.fill(14);
    EXPECT_EQ(r.gunTypes, fourteens);
    EXPECT_EQ(r.trackingGroups[11], 11);
    EXPECT_EQ(r.gunDataTypes[0], 9);
    EXPECT_EQ(r.totalTraveledDistance, 100);
    EXPECT_EQ(r.experience, 110);
}

} // namespace
} // namespace ih
