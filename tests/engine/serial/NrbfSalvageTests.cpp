// A save whose record is whole but whose stream goes wrong after it (junk appended, the end marker
// missing) is still read when salvaging, with the fault named; damage to the record itself never is.
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "game/session/PlayerSerializableData.h"

#include <gtest/gtest.h>

#include <functional>

namespace ih {
namespace {

std::vector<std::uint8_t> PlayerStream() {
    PlayerSerializableData d;
    d.coins = 4321;
    d.gunTypes[11] = 7;
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(WriteNrbf(d.ToNrbf(), bytes));
    return bytes;
}

// The last record before the end marker: the gunDataTypes array (record byte, id, length, type, 12
// values), which the class record refers to.
constexpr std::size_t kLastArrayBytes = 1 + 4 + 4 + 1 + 12 * 4;

struct SalvageCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> change;
    bool salvaged;     // ReadNrbfSalvaging takes it
    const char* fault; // fragment of the fault it names, or of the error
};

void PrintTo(const SalvageCase& c, std::ostream* os) {
    *os << c.name;
}

class NrbfSalvage : public ::testing::TestWithParam<SalvageCase> {};

TEST_P(NrbfSalvage, TakesOnlyAWholeObject) {
    std::vector<std::uint8_t> bytes = PlayerStream();
    ASSERT_EQ(bytes.back(), 0x0B) << "the writer ends with the message end";
    GetParam().change(bytes);
    std::string fault = "stale";
    auto salvaged = ReadNrbfSalvaging(bytes, fault);
    auto strict = ReadNrbf(bytes);
    if (!GetParam().salvaged) {
        EXPECT_FALSE(salvaged);
        EXPECT_FALSE(strict);
        EXPECT_NE(salvaged.error().find(GetParam().fault), std::string::npos) << salvaged.error();
        return;
    }
    ASSERT_TRUE(salvaged) << salvaged.error();
    auto record = PlayerSerializableData::FromNrbf(salvaged.value());
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record.value().coins, 4321);
    EXPECT_EQ(record.value().gunTypes[11], 7);
    if (*GetParam().fault == '\0') {
        EXPECT_TRUE(strict);
        EXPECT_EQ(fault, "");
    } else {
        EXPECT_FALSE(strict) << "the strict reader still refuses it";
        EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, NrbfSalvage,
    ::testing::Values(
        SalvageCase{"Clean", [](auto&) {}, true, ""},
        SalvageCase{"JunkAfterTheEnd", [](auto& b) { b.insert(b.end(), 4096, 0x5A); }, true,
                    "4096 bytes follow the message end"},
        SalvageCase{"ZerosAfterTheEnd", [](auto& b) { b.insert(b.end(), 3, 0x00); }, true,
                    "3 bytes follow the message end"},
        SalvageCase{"NoEndMarker", [](auto& b) { b.pop_back(); }, true, "without its message end"},
        SalvageCase{"CutInsideTheLastArray", [](auto& b) { b.resize(b.size() - 5); }, false,
                    "past the end of the stream"},
        SalvageCase{"CutBeforeTheLastArray", [](auto& b) { b.resize(b.size() - 1 - kLastArrayBytes); }, false,
                    "gunDataTypes"},
        SalvageCase{"CutInsideTheClassRecord", [](auto& b) { b.resize(60); }, false,
                    "past the end of the stream"},
        SalvageCase{"Empty", [](auto& b) { b.clear(); }, false, "ends early"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ih
