// Damaged, cut-short and foreign streams: each must give an error that says what broke, never a crash or a
// huge allocation.
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/session/AdvertisementConsentData.h"
#include "game/session/GPGSAutoEntry.h"
#include "game/session/PlayerSerializableData.h"
#include "tests/engine/serial/NrbfTestStream.h"

#include <gtest/gtest.h>

#include <functional>

namespace ih {
namespace {

using test::NrbfTestStream;

// The parts of a small valid stream — class "Probe" { bool flag; Int32[] values; string note } — that the
// cases below damage one at a time.
struct Probe {
    std::uint8_t headerKind = 0x00;
    // Must equal the id of the class record, which Build fixes at 1. The string record's id is
    // fixed at 4, so ids 1 and 4 are taken before a case picks its own.
    std::int32_t rootId = 1;
    std::int32_t major = 1;
    std::vector<std::uint8_t> libraryName = {1, 'L'}; // length prefix included
    std::int32_t libraryId = 2;
    std::uint8_t classKind = 0x05;
    std::vector<std::uint8_t> className = {5, 'P', 'r', 'o', 'b', 'e'};
    // Held apart from names, as the two length fields below are from their data, so a case can
    // make a count disagree with what follows it.
    std::int32_t memberCount = 3;
    std::vector<std::string> names = {"flag", "values", "note"};
    std::vector<std::uint8_t> memberKinds = {0x00, 0x07, 0x01};
    // One entry for each member whose kind needs a primitive type: 0x01 (Boolean) for flag and
    // 0x08 (Int32) for the elements of values. The string member note has none, so three members
    // give two entries.
    std::vector<std::uint8_t> primitiveKinds = {0x01, 0x08};
    std::int32_t classLibraryId = 2;
    std::uint8_t flagByte = 1;
    std::uint8_t valuesRecord = 0x09;
    // Must match arrayId in a valid stream; the reader joins the member to its array through this
    // number.
    std::int32_t referenceId = 3;
    std::int32_t arrayId = 3;
    std::int32_t arrayLength = 2;
    std::uint8_t arrayPrimitive = 0x08;
    std::vector<std::int32_t> elements = {10, 20};
    // Writes further records between the array and the end marker. Left empty by default, so Build
    // tests it before the call.
    std::function<void(NrbfTestStream&)> extraObjects;
    std::vector<std::uint8_t> trailing;

    // Emits the fields in stream order: header, library, class record, the three member values,
    // the array, the extra records and the end marker. The member values must come straight after
    // the class record, in the order of names: a bare byte for flag, a reference for values, an
    // inline string for note. Nothing is checked or corrected here, so a damaged field reaches the
    // reader exactly as set.
    std::vector<std::uint8_t> Build() const {
        NrbfTestStream s;
        s.U8(headerKind).I32(rootId).I32(-1).I32(major).I32(0);
        s.U8(0x0C).I32(libraryId);
        for (std::uint8_t b : libraryName)
            s.U8(b);
        s.U8(classKind).I32(1);
        for (std::uint8_t b : className)
            s.U8(b);
        s.I32(memberCount);
        for (const std::string& n : names)
            s.Str(n);
        for (std::uint8_t k : memberKinds)
            s.U8(k);
        for (std::uint8_t k : primitiveKinds)
            s.U8(k);
        s.I32(classLibraryId);
        s.U8(flagByte).U8(valuesRecord).I32(referenceId);
        s.U8(0x06).I32(4).Str("hi");
        s.U8(0x0F).I32(arrayId).I32(arrayLength).U8(arrayPrimitive);
        for (std::int32_t v : elements)
            s.I32(v);
        if (extraObjects) extraObjects(s);
        s.U8(0x0B);
        for (std::uint8_t b : trailing)
            s.U8(b);
        return s.bytes();
    }
};

// The control for the damage cases: since the defaults read without error, a failure in one of
// those cases comes from the field it changed.
TEST(NrbfReaderErrors, TheUndamagedProbeReads) {
    auto read = ReadNrbf(Probe{}.Build());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().className, "Probe");
    EXPECT_EQ(read.value().members.size(), 3u);
}

TEST(NrbfReaderErrors, AStreamNeedsAClassObjectButItMayBeEmpty) {
    NrbfTestStream noClass;
    // The root id 1 does name an object here, but that object is a string, so the error is about
    // the missing class and not about a dangling root.
    noClass.U8(0x00).I32(1).I32(-1).I32(1).I32(0).U8(0x06).I32(1).Str("just text").U8(0x0B);
    auto read = ReadNrbf(noClass.span());
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find("stream holds no class object"), std::string::npos) << read.error();

    NrbfTestStream empty;
    // Record 0x04 is a class of the core library and carries no library id, which is why the
    // expected object has an empty library name. Its member count of 0 is followed directly by the
    // end marker.
    empty.U8(0x00).I32(1).I32(-1).I32(1).I32(0).U8(0x04).I32(1).Str("Empty").I32(0).U8(0x0B);
    auto emptyRead = ReadNrbf(empty.span());
    ASSERT_TRUE(emptyRead) << emptyRead.error();
    EXPECT_EQ(emptyRead.value(), (NrbfObject{"Empty", "", {}}));
}

struct Damage {
    const char* name;
    // Gets a fresh Probe for each case, so damage never adds up between cases.
    std::function<void(Probe&)> apply;
    const char* expectedError; // a fragment: the error must be about what was damaged
};

// A case changes as little as it can, so that the reader reaches the damaged spot with everything
// before it still valid. Where one change would upset the bytes that follow, a second field is
// adjusted to keep them aligned.
const Damage kDamages[] = {
    {"NotAStream", [](Probe& p) { p.headerKind = 0x05; }, "not a serialised object stream"},
    {"OtherVersion", [](Probe& p) { p.major = 2; }, "unsupported format version 2.0"},
    {"HugeStringLength",
     [](Probe& p) {
         // A well-formed length: four groups of seven set bits give 2^28 - 1, and the fifth byte
         // adds 7 * 2^28, making 2147483647. Only the bytes it promises are absent, so the reader
         // must compare the length with what is left before it reserves memory.
         p.libraryName = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};
     },
     "library name runs past the end"},
    {"MalformedStringLength",
     [](Probe& p) {
         // The fifth byte still has its high bit set, announcing a sixth, which a 32-bit length
         // cannot have. The length itself is therefore at fault, unlike in the case above.
         p.libraryName = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
     },
     "library name has a malformed length"},
    {"NotUtf8",
     [](Probe& p) {
         // 0xC0 0x80 is an overlong form of the zero character, which UTF-8 forbids. The prefix 3
         // matches the bytes present, so the encoding is the only thing wrong.
         p.className = {3, 'P', 0xC0, 0x80};
     },
     "class name is not UTF-8"},
    {"EmptyClassName", [](Probe& p) { p.className = {0}; }, "class name is empty"},
    {"HugeMemberCount", [](Probe& p) { p.memberCount = INT32_MAX; }, "member count 2147483647 runs past"},
    {"NegativeMemberCount", [](Probe& p) { p.memberCount = -1; }, "negative member count"},
    {"RepeatedMemberName", [](Probe& p) { p.names[2] = "flag"; }, "member name 'flag' is used twice"},
    {"UntypedClassRecord", [](Probe& p) { p.classKind = 0x03; }, "unexpected untyped class record"},
    {"UnknownRecord", [](Probe& p) { p.classKind = 0x30; }, "unexpected unknown (48) record"},
    {"ObjectMember", [](Probe& p) { p.memberKinds[1] = 0x02; }, "member 'values' is an object"},
    {"UnknownMemberKind", [](Probe& p) { p.memberKinds[1] = 0x09; }, "unknown member type 9"},
    {"UnkeptPrimitive", [](Probe& p) { p.primitiveKinds[0] = 0x05; },
     "primitive type 5, which is not supported"},
    {"UndefinedLibrary", [](Probe& p) { p.classLibraryId = 9; }, "library 9, which is not defined"},
    {"BooleanByte", [](Probe& p) { p.flagByte = 2; }, "boolean byte 2"},
    {"TypedPrimitiveForArray", [](Probe& p) { p.valuesRecord = 0x08; }, "unexpected typed primitive record"},
    {"DanglingReference", [](Probe& p) { p.referenceId = 99; }, "refers to object 99"},
    {"ReferenceToTheClass", [](Probe& p) { p.referenceId = 1; }, "refers to object 1"},
    {"ReferenceToAString", [](Probe& p) { p.referenceId = 4; }, "declared Int32[] but refers to String"},
    {"ArrayOfOtherPrimitive",
     [](Probe& p) {
         // 0x09 is Int64. The eight element bytes still fill the array exactly, so the reader gets
         // as far as comparing the declared type with the one found.
         p.arrayPrimitive = 0x09;
         p.arrayLength = 1; // the two Int32 elements make one Int64
     },
     "declared Int32[] but refers to Int64[]"},
    {"HugeArrayLength", [](Probe& p) { p.arrayLength = INT32_MAX; },
     "array of 2147483647 elements runs past"},
    {"NegativeArrayLength", [](Probe& p) { p.arrayLength = -2; }, "negative array length"},
    {"RepeatedObjectId", [](Probe& p) { p.arrayId = 4; }, "object id 4 is used twice"},
    {"RootIsNotTheClass", [](Probe& p) { p.rootId = 3; }, "root object 3 is not the class object"},
    {"SecondClass",
     [](Probe& p) { p.extraObjects = [](NrbfTestStream& s) { s.U8(0x05).I32(8).Str("X").I32(0).I32(2); }; },
     "a second class object"},
    {"RepeatedLibraryId",
     [](Probe& p) { p.extraObjects = [](NrbfTestStream& s) { s.U8(0x0C).I32(2).Str("again"); }; },
     "library id 2 is defined twice"},
    {"ReferenceOutsideAMember",
     [](Probe& p) { p.extraObjects = [](NrbfTestStream& s) { s.U8(0x09).I32(3); }; },
     "unexpected member reference record"},
    {"MethodCall", [](Probe& p) { p.extraObjects = [](NrbfTestStream& s) { s.U8(0x15); }; },
     "unexpected method call record"},
    {"DataAfterTheEnd", [](Probe& p) { p.trailing = {0x00}; }, "data follows the message end"},
};

class NrbfReaderDamage : public testing::TestWithParam<Damage> {};

TEST_P(NrbfReaderDamage, GivesAnErrorAboutTheDamage) {
    Probe probe;
    GetParam().apply(probe);
    auto read = ReadNrbf(probe.Build());
    ASSERT_FALSE(read);
    // Matches a fragment, so the rest of the message, such as an offset, may change without
    // touching the table.
    EXPECT_NE(read.error().find(GetParam().expectedError), std::string::npos) << read.error();
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Streams, NrbfReaderDamage, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::uint8_t> Stream(const NrbfObject& object) {
    std::vector<std::uint8_t> out;
    // EXPECT and not ASSERT, because ASSERT returns from the function without a value and so
    // compiles only where the return type is void.
    EXPECT_FALSE(WriteNrbf(object, out).has_value());
    return out;
}

TEST(NrbfReaderErrors, EveryTruncationOfAValidFileFails) {
    PlayerSerializableData player;
    player.gunTypes.fill(3);
    player.coins = 500;
    const std::vector<std::vector<std::uint8_t>> files = {
        Stream(player.ToNrbf()),
        Stream(AdvertisementConsentData{true}.ToNrbf()),
        Stream(GPGSAutoEntry{true}.ToNrbf()),
        Probe{}.Build(),
    };
    for (const auto& file : files) {
        // The whole file must read first; otherwise the failures below would prove nothing about
        // the cut.
        ASSERT_TRUE(ReadNrbf(file));
        // Runs from the empty stream to one byte short of the whole, so every record boundary is
        // among the cuts. The last cut removes just the end marker.
        for (std::size_t length = 0; length < file.size(); ++length) {
            auto read = ReadNrbf(std::span(file.data(), length));
            // ASSERT stops here on an accepted cut, since the next line asks for an error that
            // would not exist.
            ASSERT_FALSE(read) << "a file cut to " << length << " of " << file.size()
                               << " bytes was accepted";
            EXPECT_FALSE(read.error().empty());
        }
    }
}

TEST(NrbfReaderErrors, AnyChangedByteReadsBackConsistentlyOrFails) {
    // A damaged byte may still leave a well-formed stream (a changed value); what is accepted must then write
    // and read back unchanged, so nothing half-read slips through.
    PlayerSerializableData player;
    player.locationPaths = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<std::uint8_t> file = Stream(player.ToNrbf());
    for (std::size_t at = 0; at < file.size(); ++at) {
        // Covers zero, one, the largest byte without the high bit, the high bit alone and all bits
        // set, which upset lengths, signs, record kinds and ids in different ways.
        for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            std::vector<std::uint8_t> damaged = file;
            // Writing the same value would leave the file undamaged.
            if (damaged[at] == value) continue;
            damaged[at] = value;
            auto read = ReadNrbf(damaged);
            if (!read) {
                EXPECT_FALSE(read.error().empty());
                continue;
            }
            // Must start empty, because WriteNrbf appends to the buffer it is given.
            std::vector<std::uint8_t> again;
            ASSERT_FALSE(WriteNrbf(read.value(), again).has_value()) << "byte " << at;
            auto reread = ReadNrbf(again);
            ASSERT_TRUE(reread) << reread.error();
            // Compares objects and not bytes: NrbfObject keeps no ids or record order, so a
            // changed stream may be rewritten with different bytes and still mean the same.
            EXPECT_EQ(reread.value(), read.value()) << "byte " << at;
        }
    }
}

} // namespace
} // namespace ih
