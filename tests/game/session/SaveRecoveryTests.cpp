// Damaged, interrupted and unreadable saves at start-up, and saves that fail at a session's end: the
// player keeps their progress wherever an intact copy exists, and hears about it.
#include "SessionFixture.h"

#include "engine/core/GameObject.h"
#include "engine/serial/NrbfWriter.h"
#include "game/session/PlayerDataAssigner.h"
#include "game/session/PlayerStaticDataHandler.h"

#include <optional>

namespace ih::test {
namespace {

using Handler = PlayerStaticDataHandler;
using RunTime = PlayerStaticRunTimeData;
using Data = std::vector<std::uint8_t>;
using Notices = std::vector<SaveNotice>;

constexpr int kStartCoins = 321;

Data Save(int coins) {
    PlayerSerializableData d;
    d.coins = coins;
    d.experience = coins * 10;
    Data bytes;
    EXPECT_FALSE(WriteNrbf(d.ToNrbf(), bytes));
    return bytes;
}
Data WithJunk(Data b) {
    b.insert(b.end(), 4096, 0xA5);
    return b;
}
Data WithoutEnd(Data b) {
    b.pop_back();
    return b;
}
Data Half(Data b) {
    b.resize(b.size() / 2);
    return b;
}
const Data kGarbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'};

class SaveRecoveryTest : public SessionFixture {
protected:
    std::string Current() const { return PathOf("player.data"); }
    std::string LastGood() const { return FileStore::LastGoodPathFor(Current()); }
    std::string Leftover() const { return FileStore::TemporaryPathFor(Current()); }

    /// The start scene's loader, as on a launch.
    void Start() {
        GameObject* go = GameObject::Create("Assigner");
        go->SetActive(false);
        auto* assigner = go->AddComponent<PlayerDataAssigner>();
        assigner->startCoins = kStartCoins;
        assigner->playerTruckData = player;
        assigner->customizationTruckData = shop;
        go->SetActive(true);
    }
    int SetAside() const {
        int n = 0;
        for (const std::string& f : Files())
            n += f.find(".damaged-") != std::string::npos;
        return n;
    }
    int SavedCoins() {
        auto saved = Handler::LoadData();
        return saved ? saved->coins : -1;
    }
};

struct StartCase {
    const char* name;
    std::optional<Data> current, leftover, lastGood;
    int coins;                 // the run-time copy after start
    Notices notices;           // what the player is told
    int setAside;              // damaged files kept
    std::optional<Data> after; // player.data after start (nullopt: a fresh first save)
    std::optional<Data> lastGoodAfter;
    const char* logged; // a fragment of a warning the start must log
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartWithSaves : public SaveRecoveryTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartWithSaves, KeepsTheProgressOfAnyIntactCopy) {
    const StartCase& c = GetParam();
    if (c.current) Write(Current(), *c.current);
    if (c.leftover) Write(Leftover(), *c.leftover);
    if (c.lastGood) Write(LastGood(), *c.lastGood);

    Start();

    EXPECT_EQ(RunTime::coins, c.coins);
    EXPECT_EQ(RunTime::experience, c.coins == kStartCoins ? 0 : c.coins * 10);
    EXPECT_EQ(SaveNotices::TakeAll(), c.notices);
    EXPECT_EQ(SetAside(), c.setAside) << ::testing::PrintToString(Files());
    if (c.after) {
        EXPECT_EQ(Bytes(Current()), *c.after);
    } else {
        EXPECT_EQ(SavedCoins(), kStartCoins);
    }
    if (c.lastGoodAfter) {
        EXPECT_EQ(Bytes(LastGood()), *c.lastGoodAfter);
    }
    EXPECT_FALSE(fs::exists(Leftover()) && c.leftover && c.coins != 42) << "a used leftover is not left";
    if (*c.logged) {
        EXPECT_FALSE(LinesWith(c.logged).empty()) << c.logged;
    }
    EXPECT_TRUE(LinesWith("saved data in " + Current() + " cannot be read").size() ==
                std::size_t(c.setAside > 0))
        << "one warning per damaged file";
}

INSTANTIATE_TEST_SUITE_P(Saves, StartWithSaves,
                         ::testing::Values(StartCase{"JunkAfterTheRecord",
                                                     WithJunk(Save(42)),
                                                     {},
                                                     {},
                                                     42,
                                                     {},
                                                     0,
                                                     WithJunk(Save(42)),
                                                     {},
                                                     "is not clean"},
                                           StartCase{"NoEndMarker",
                                                     WithoutEnd(Save(42)),
                                                     {},
                                                     {},
                                                     42,
                                                     {},
                                                     0,
                                                     WithoutEnd(Save(42)),
                                                     {},
                                                     "without its message end"},
                                           StartCase{"TruncatedWithIntactLastGood",
                                                     Half(Save(42)),
                                                     {},
                                                     Save(77),
                                                     77,
                                                     {SaveNotice::ProgressRecovered},
                                                     1,
                                                     Save(77),
                                                     Save(77),
                                                     "restored from"},
                                           StartCase{"GoneWithIntactLastGood",
                                                     {},
                                                     {},
                                                     Save(77),
                                                     77,
                                                     {SaveNotice::ProgressRecovered},
                                                     0,
                                                     Save(77),
                                                     Save(77),
                                                     "restored from"},
                                           StartCase{"BothDamaged",
                                                     Half(Save(42)),
                                                     {},
                                                     kGarbage,
                                                     kStartCoins,
                                                     {SaveNotice::ProgressLost},
                                                     2,
                                                     {},
                                                     {},
                                                     "no intact copy"},
                                           StartCase{"DamagedWithoutCopies",
                                                     Half(Save(42)),
                                                     {},
                                                     {},
                                                     kStartCoins,
                                                     {SaveNotice::ProgressLost},
                                                     1,
                                                     {},
                                                     {},
                                                     "no intact copy"},
                                           StartCase{"CompleteLeftoverIsTheNewestSave",
                                                     Save(42),
                                                     Save(99),
                                                     Save(10),
                                                     99,
                                                     {},
                                                     0,
                                                     Save(99),
                                                     Save(42),
                                                     "restored from"},
                                           StartCase{"CompleteLeftoverBesideADamagedFile",
                                                     kGarbage,
                                                     Save(99),
                                                     Save(10),
                                                     99,
                                                     {SaveNotice::ProgressRecovered},
                                                     1,
                                                     Save(99),
                                                     Save(10),
                                                     "restored from"},
                                           StartCase{"CutLeftoverIsIgnored",
                                                     Save(42),
                                                     WithoutEnd(Save(99)),
                                                     {},
                                                     42,
                                                     {},
                                                     0,
                                                     Save(42),
                                                     {},
                                                     "an unfinished save"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveRecoveryTest, AnUnreadableSaveIsNotDamageAndNothingIsOverwritten) {
    Write(Current(), Save(42));
    Write(LastGood(), Save(40));
    MakeUnreadable(Current());

    Start();

    EXPECT_EQ(RunTime::coins, 40) << "play goes on with the copy that can be read";
    EXPECT_EQ(SaveNotices::TakeAll(), Notices{SaveNotice::SaveUnreadable}) << "told once";
    EXPECT_EQ(Files(), (std::vector<std::string>{"player.data", "player.data.last-good"}));
    EXPECT_TRUE(LinesWith("cannot be read (").size() == 1u && LinesWith("kept as").empty());

    // A whole session: nothing reaches the disk, the run-time copy keeps the results.
    EXPECT_FALSE(Handler::SaveData(*player, PlayerSessionData(1000, 2, 60)));
    EXPECT_NE(LinesWith("saving is off").size(), 0u);
    RunTime::LoadData();
    EXPECT_EQ(RunTime::coins, 40 + 1200);
    EXPECT_TRUE(SaveNotices::TakeAll().empty()) << "the player was already told saving is off";

    FileStore::SetInstance(nullptr);
    fs::permissions(Current(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Bytes(Current()), Save(42));
    EXPECT_EQ(Bytes(LastGood()), Save(40));
}

TEST_F(SaveRecoveryTest, AnUnreadableSaveWithoutCopiesStartsAfreshInMemoryOnly) {
    Write(Current(), Save(42));
    MakeUnreadable(Current());
    Start();
    EXPECT_EQ(RunTime::coins, kStartCoins);
    EXPECT_EQ(SaveNotices::TakeAll(), Notices{SaveNotice::SaveUnreadable});
    EXPECT_EQ(Files(), std::vector<std::string>{"player.data"}) << "no fresh save replaced it";
    FileStore::SetInstance(nullptr);
    fs::permissions(Current(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Bytes(Current()), Save(42));
}

TEST_F(SaveRecoveryTest, ASaveThatFailsAtTheSessionEndKeepsItsResultsUntilALaterSaveWritesThem) {
    Write(Current(), Save(500));
    Start();
    ASSERT_EQ(RunTime::coins, 500);
    const int totalDistance = RunTime::totalTraveledDistance;

    MakeFolderReadOnly();
    RunTime::coins += 30; // the session's task rewards
    EXPECT_FALSE(Handler::SaveData(*player, PlayerSessionData(1000, 2, 60)));
    // D_FPType pays 100 coins and 75 experience an enemy and a coin and a point a metre.
    const int coins = 500 + 30 + 1200, experience = 5000 + 1150;
    EXPECT_EQ(RunTime::coins, coins);
    EXPECT_EQ(RunTime::experience, experience);
    RunTime::LoadData(); // the menu opens
    EXPECT_EQ(RunTime::coins, coins) << "the older file does not undo the session";
    EXPECT_EQ(RunTime::totalTraveledDistance, totalDistance + 1000);
    EXPECT_EQ(RunTime::maxTraveledDistancePerSession, 1000);
    EXPECT_EQ(SaveNotices::TakeAll(), Notices{SaveNotice::SavingFailed});
    EXPECT_FALSE(Handler::SaveData(*player, PlayerSessionData(0, 0, 0))); // pressing Play
    EXPECT_TRUE(SaveNotices::TakeAll().empty()) << "one notice for one run of failures";
    EXPECT_EQ(RunTime::coins, coins) << "a retry pays nothing twice";

    MakeFolderWritable();
    FileStore::SetInstance(nullptr);
    EXPECT_EQ(SavedCoins(), 500) << "the disk still holds the old save";
    ASSERT_TRUE(Handler::SaveData(*player, PlayerSessionData(0, 0, 0)));
    EXPECT_FALSE(RunTime::unsavedProgress);
    auto saved = Handler::LoadData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coins, coins);
    EXPECT_EQ(saved->experience, experience);
    EXPECT_EQ(saved->totalTraveledDistance, totalDistance + 1000);
    RunTime::LoadData();
    EXPECT_EQ(RunTime::coins, coins);
    EXPECT_EQ(Bytes(LastGood()), Save(500)) << "the replaced save is the last good copy";
}

} // namespace
} // namespace ih::test
