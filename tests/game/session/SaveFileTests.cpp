#include "SessionFixture.h"

#include "engine/core/GameObject.h"
#include "engine/serial/NrbfWriter.h"
#include "game/session/PlayerDataAssigner.h"
#include "game/session/PlayerStaticDataHandler.h"

#include "engine/platform/PosixFileStore.h"

#include <cerrno>
#include <unistd.h>

namespace ih::test {
namespace {

using Handler = PlayerStaticDataHandler;

std::vector<std::uint8_t> StreamOf(const NrbfObject& object) {
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(WriteNrbf(object, bytes));
    return bytes;
}

std::vector<std::uint8_t> ValidPlayerFile() {
    PlayerSerializableData d;
    d.coins = 42;
    return StreamOf(d.ToNrbf());
}

class SaveFileTest : public SessionFixture {};

// Half of the bytes reach the disk, then the disk is full.
bool FullDiskWriter(int fd, const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] ssize_t n = ::write(fd, data, size / 2);
    errno = ENOSPC;
    return false;
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(Handler::SaveData(*player, PlayerSessionData(0, 0, 0)));
    const auto before = Bytes(PathOf("player.data"));
    PosixFileStore fullDisk(&FullDiskWriter);
    FileStore::SetInstance(&fullDisk);
    PlayerStaticRunTimeData::coins = 999;
    EXPECT_FALSE(Handler::SaveData(*player, PlayerSessionData(500, 2, 60)));
    EXPECT_FALSE(Handler::SaveAdConsent(true));
    EXPECT_EQ(Bytes(PathOf("player.data")), before);
    EXPECT_EQ(Files(), std::vector<std::string>{"player.data"});
    const auto errors = LinesWith("the previous file is kept");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].level, LogLevel::Error);
    EXPECT_NE(errors[0].text.find(strerror(ENOSPC)), std::string::npos) << errors[0].text;
}

TEST_F(SaveFileTest, SaveReplacesTheWholeFileThroughTheTemporaryOne) {
    Write(PathOf("player.data"), std::vector<std::uint8_t>(5000, 0xAB)); // longer than a record
    Write(FileStore::TemporaryPathFor(PathOf("player.data")), {1, 2, 3}); // left by a crash
    ASSERT_TRUE(Handler::SaveData(*player, PlayerSessionData(0, 0, 0)));
    EXPECT_EQ(Files(), (std::vector<std::string>{"player.data", "player.data.last-good"}));
    EXPECT_EQ(Bytes(PathOf("player.data.last-good")), std::vector<std::uint8_t>(5000, 0xAB))
        << "the replaced file is the last good copy: whoever saves without loading keeps what was there";
    EXPECT_TRUE(Handler::LoadData());
}

TEST_F(SaveFileTest, MissingFilesAreLoggedWithTheirFullPathAndReadAsNothing) {
    EXPECT_FALSE(Handler::LoadData());
    EXPECT_FALSE(Handler::LoadAdConsent());
    EXPECT_FALSE(Handler::GPGSAutoEntryStat());
    ASSERT_EQ(Debug::captured().size(), 3u);
    EXPECT_EQ(Debug::captured()[0].text, "saved data not found in" + PathOf("player.data"));
    EXPECT_EQ(Debug::captured()[1].text, "saved data not found in" + PathOf("adconsent.data"));
    EXPECT_EQ(Debug::captured()[2].text, "saved data not found in" + PathOf("gpgsautoent.data"));
    EXPECT_TRUE(Files().empty());
}

TEST_F(SaveFileTest, ConsentAndSignInFlagRoundTripAndOverwrite) {
    ASSERT_TRUE(Handler::SaveAdConsent(true));
    ASSERT_TRUE(Handler::SetGPGSAutoEntry(true));
    EXPECT_EQ(Handler::LoadAdConsent(), AdvertisementConsentData{true});
    EXPECT_EQ(Handler::GPGSAutoEntryStat(), GPGSAutoEntry{true});
    ASSERT_TRUE(Handler::SaveAdConsent(false));
    EXPECT_EQ(Handler::LoadAdConsent(), AdvertisementConsentData{false});
    EXPECT_EQ(Handler::GPGSAutoEntryStat(), GPGSAutoEntry{true});
}

struct DamagedCase {
    const char* name;
    std::vector<std::uint8_t> (*contents)();
};

class DamagedFileTest : public SaveFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, IsKeptAsideWithOneWarningAndTheStartGoesOnAsAFirstLaunch) {
    const std::vector<std::uint8_t> damaged = GetParam().contents();
    Write(PathOf("player.data"), damaged);

    GameObject* go = GameObject::Create("Assigner");
    go->SetActive(false);
    auto* assigner = go->AddComponent<PlayerDataAssigner>();
    assigner->startCoins = 321;
    assigner->playerTruckData = player;
    assigner->customizationTruckData = shop;
    go->SetActive(true);

    const auto files = Files();
    ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
    EXPECT_EQ(files[0], "player.data");
    ASSERT_EQ(files[1].rfind("player.data.damaged-", 0), 0u) << files[1];
    EXPECT_EQ(Bytes((dir / files[1]).string()), damaged) << "the damaged file is kept as it was";

    const auto warnings = LinesWith("cannot be read");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].level, LogLevel::Warning);
    EXPECT_NE(warnings[0].text.find((dir / files[1]).string()), std::string::npos) << warnings[0].text;

    auto fresh = Handler::LoadData();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->coins, 321);
    EXPECT_EQ(PlayerStaticRunTimeData::coins, 321);
}

std::vector<std::uint8_t> Garbage() {
    return {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};
}
std::vector<std::uint8_t> Empty() {
    return {};
}
std::vector<std::uint8_t> CutShort() {
    auto bytes = ValidPlayerFile();
    bytes.resize(bytes.size() / 2);
    return bytes;
}
std::vector<std::uint8_t> OneByteFlipped() {
    auto bytes = ValidPlayerFile();
    bytes[40] ^= 0xFF; // inside the class record's member names
    return bytes;
}
std::vector<std::uint8_t> OtherClass() {
    return StreamOf(AdvertisementConsentData{true}.ToNrbf());
}
std::vector<std::uint8_t> UnknownTruck() {
    PlayerSerializableData d;
    d.truckType = 99;
    return StreamOf(d.ToNrbf());
}
std::vector<std::uint8_t> UnknownGunCode() {
    PlayerSerializableData d;
    d.gunDataTypes[3] = 444;
    return StreamOf(d.ToNrbf());
}
std::vector<std::uint8_t> Huge() {
    return std::vector<std::uint8_t>(SaveFile::kMaxBytes + 1, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(DamagedCase{"Garbage", &Garbage}, DamagedCase{"Empty", &Empty},
                      DamagedCase{"CutShort", &CutShort}, DamagedCase{"OneByteFlipped", &OneByteFlipped},
                      DamagedCase{"OtherClass", &OtherClass}, DamagedCase{"UnknownTruck", &UnknownTruck},
                      DamagedCase{"UnknownGunCode", &UnknownGunCode}, DamagedCase{"Huge", &Huge}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, DamagedConsentFileIsKeptAsideAndCountsAsNoAnswer) {
    Write(PathOf("adconsent.data"), Garbage());
    EXPECT_FALSE(Handler::LoadAdConsent());
    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("adconsent.data.damaged-", 0), 0u) << files[0];
    // A second damaged file in the same second gets a name of its own.
    Write(PathOf("adconsent.data"), Empty());
    EXPECT_FALSE(Handler::LoadAdConsent());
    EXPECT_EQ(Files().size(), 2u);
}

} // namespace
} // namespace ih::test
