// Writing objects of every kept kind and reading them back; objects no reader could take back are refused.
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace ih {
namespace {

// Builds a sample with plain values, texts, arrays and nulls, which the tests write with
// WriteNrbf, read back with ReadNrbf and compare. The refusal cases start from the same sample,
// spoil one part and expect an error and an untouched buffer. They pick members by index, 2 being
// int, 3 long, 5 double and 6 text, so new members belong at the end.
NrbfObject EveryKind() {
    NrbfObject o{"Sample.Every", "Lib, Version=1.0.0.0", {}};
    o.Add("yes", true);
    o.Add("no", false);
    o.Add("int", std::numeric_limits<std::int32_t>::min());
    o.Add("long", std::numeric_limits<std::int64_t>::max());
    o.Add("float", std::numeric_limits<float>::denorm_min());
    o.Add("double", -std::numeric_limits<double>::infinity());
    o.Add("text", std::string("Грузовик 🚚"));
    o.Add("emptyText", std::string());
    o.Add("noText", NrbfNull{NrbfKind::String});
    o.Add("bools", std::vector<bool>{true, false, false, true});
    o.Add("ints", std::vector<std::int32_t>{-1, 0, 1});
    o.Add("longs", std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min()});
    o.Add("floats", std::vector<float>{1.0f / 3.0f, -1e30f});
    o.Add("doubles", std::vector<double>{});
    o.Add("noDoubles", NrbfNull{NrbfKind::DoubleArray});
    return o;
}

NrbfResult<NrbfObject> RoundTrip(const NrbfObject& object) {
    std::vector<std::uint8_t> bytes;
    // A write error is handed on as the result, so a caller sees one failure path for both
    // directions.
    if (auto error = WriteNrbf(object, bytes)) return *error;
    return ReadNrbf(bytes);
}

TEST(NrbfWriter, EveryKindRoundTrips) {
    const NrbfObject object = EveryKind();
    auto read = RoundTrip(object);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), object);
}

TEST(NrbfWriter, FloatsKeepTheirBits) {
    // NaN never compares equal, and -0 equals +0: compare the bits.
    NrbfObject o{"F", "L", {}};
    // A quiet NaN with extra low bits: conversion through another type or a standard NaN would
    // lose the 0x1234.
    const float nan = std::bit_cast<float>(0x7FC01234u);
    o.Add("nan", nan);
    o.Add("negativeZero", -0.0);
    auto read = RoundTrip(o);
    ASSERT_TRUE(read) << read.error();
    // Members keep the order of the Add calls, so index 0 is the NaN. std::get throws if the value
    // came back as another type.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(read.value().members[0].value)), 0x7FC01234u);
    EXPECT_TRUE(std::signbit(std::get<double>(read.value().members[1].value)));
}

TEST(NrbfWriter, CoreLibraryClassHasNoLibraryRecord) {
    NrbfObject o{"System.Thing", "", {}};
    o.Add("n", std::int32_t{5});
    std::vector<std::uint8_t> bytes;
    ASSERT_FALSE(WriteNrbf(o, bytes).has_value());
    // Guards the index below; a shorter buffer would be read past its end.
    ASSERT_GT(bytes.size(), 17u);
    EXPECT_EQ(bytes[17], 0x04); // right after the 17-byte header: the core-library class record
    auto read = ReadNrbf(bytes);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value(), o);
}

TEST(NrbfWriter, AppendsToWhatIsThere) {
    std::vector<std::uint8_t> bytes = {0xAA};
    ASSERT_FALSE(WriteNrbf(EveryKind(), bytes).has_value());
    EXPECT_EQ(bytes[0], 0xAA);
    // Skips the byte that was there before. The stream must read from its own start, wherever it
    // lies in the buffer.
    auto read = ReadNrbf(std::span(bytes).subspan(1));
    ASSERT_TRUE(read) << read.error();
}

struct Unwritable {
    const char* name;
    std::function<void(NrbfObject&)> change;
    const char* expectedError;
};

// Each change hits a different rule. Nulls are refused for Int32 and for the Null kind itself,
// whereas the sample holds valid nulls of a string and an array. In the text cases, 0xFF occurs
// nowhere in UTF-8, and 0xED 0xA0 0x80 would encode the surrogate U+D800, which UTF-8 excludes.
const Unwritable kUnwritable[] = {
    {"EmptyClassName", [](NrbfObject& o) { o.className.clear(); }, "class name is empty"},
    {"EmptyMemberName", [](NrbfObject& o) { o.members[3].name.clear(); }, "a member name is empty"},
    {"RepeatedMemberName", [](NrbfObject& o) { o.members[5].name = "yes"; }, "'yes' is used twice"},
    {"NullOfAPrimitive", [](NrbfObject& o) { o.members[2].value = NrbfNull{NrbfKind::Int32}; },
     "cannot be null"},
    {"NullOfNull", [](NrbfObject& o) { o.members[2].value = NrbfNull{NrbfKind::Null}; }, "cannot be null"},
    {"TextNotUtf8", [](NrbfObject& o) { o.members[6].value = std::string("\xFF"); }, "'text' is not UTF-8"},
    {"LibraryNotUtf8", [](NrbfObject& o) { o.libraryName = "\xED\xA0\x80"; }, "not UTF-8"},
};

class NrbfWriterRefuses : public testing::TestWithParam<Unwritable> {};

TEST_P(NrbfWriterRefuses, AndLeavesTheBufferAlone) {
    NrbfObject object = EveryKind();
    GetParam().change(object);
    // Starts with content, so both a cleared buffer and a partly written stream would show in the
    // last comparison.
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    auto error = WriteNrbf(object, bytes);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->message.find(GetParam().expectedError), std::string::npos) << error->message;
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Objects, NrbfWriterRefuses, testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ih
