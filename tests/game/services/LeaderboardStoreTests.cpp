/*
 * Exercises the leaderboard store against real SQLite files, from ordinary submissions to damaged,
 * locked, newer and unwritable ones. Every test gets its own temporary folder, and most put the
 * file into some state, open a store on it and then look at three things: what Submit and Top
 * return, which lines the log captured and which files lie in the folder. The log capture is
 * shared by the whole process, so it is cleared before each test to keep the counts exact.
 */
#include "engine/core/Debug.h"
#include "engine/platform/SqliteDatabase.h"
#include "game/services/LeaderboardStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <unistd.h>

namespace ih::test {
namespace {

namespace fs = std::filesystem;
using Entry = LeaderboardStore::Entry;

class LeaderboardStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number in the name keeps runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("ih-boards-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        path = (dir / "leaderboards.db").string();
        // The warnings provoked here are expected, so they are kept off stderr; Logged reads them
        // from the capture instead.
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
    }
    void TearDown() override {
        Debug::SetEchoToStderr(true);
        fs::remove_all(dir);
    }
    // The whole file as raw bytes, for comparing it before and after or for damaging it. A file
    // that cannot be opened gives an empty string.
    static std::string Bytes(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static size_t Logged(LogLevel level, std::string_view part) {
        size_t n = 0;
        for (const LogEntry& e : Debug::captured())
            if (e.level == level && e.text.find(part) != std::string::npos) n++;
        return n;
    }
    // rfind with position 0 can only match at the start of the name, so this is a prefix test.
    std::vector<std::string> FilesNamed(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                out.push_back(e.path().filename().string());
        return out;
    }
    fs::path dir;
    std::string path;
};

TEST_F(LeaderboardStoreTest, KeepsTheBestPerPlayerAndEverySubmission) {
    LeaderboardStore store(path);
    ASSERT_TRUE(store.Submit("distance", "ann", 500, 100));
    ASSERT_TRUE(store.Submit("distance", "ann", 400, 200)); // worse: history only
    ASSERT_TRUE(store.Submit("distance", "ann", 500, 300)); // equal: the older date stays
    ASSERT_TRUE(store.Submit("distance", "bob", 700, 400));
    ASSERT_TRUE(store.Submit("enemies", "ann", 9, 500));
    // Ann's 400 and her second 500 leave her row at 500 with date 100, while the history below
    // counts all four distance submissions.
    EXPECT_EQ(store.Top("distance"), (std::vector<Entry>{{1, "bob", 700, 400}, {2, "ann", 500, 100}}));
    EXPECT_EQ(store.HistoryCount("distance"), 4);
    EXPECT_EQ(store.Top("enemies"), (std::vector<Entry>{{1, "ann", 9, 500}}));

    store.Close();
    LeaderboardStore reopened(path);
    EXPECT_EQ(reopened.Top("distance").size(), 2u) << "kept in the file";
    // Reads the version through a plain connection, so the check does not depend on the store's
    // own code.
    SqliteDatabase raw;
    ASSERT_TRUE(raw.Open(path));
    EXPECT_EQ(raw.UserVersion(), LeaderboardStore::kSchemaVersion);
}

TEST_F(LeaderboardStoreTest, TopIsTheBestTenWithTiesByDate) {
    LeaderboardStore store(path);
    // Fourteen players share the seven scores 0 to 60, two on each, and a later i has an earlier
    // date. Player 13 gets 60 at 987 and player 6 gets 60 at 994, so p13 must lead although it was
    // submitted last.
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(store.Submit("b", "p" + std::to_string(i), (i % 7) * 10, 1000 - i));
    const std::vector<Entry> top = store.Top("b");
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[0], (Entry{1, "p13", 60, 987})) << "60 twice: the earlier one first";
    EXPECT_EQ(top[1], (Entry{2, "p6", 60, 994}));
    for (size_t i = 1; i < top.size(); ++i)
        EXPECT_GE(top[i - 1].score, top[i].score);
}

TEST_F(LeaderboardStoreTest, NamesAndBoardsAreDataNotSql) {
    LeaderboardStore store(path);
    const std::string nasty = "x'); DROP TABLE best; --";
    ASSERT_TRUE(store.Submit(nasty, nasty, 1, 1));
    ASSERT_TRUE(store.Submit("b", "ok", 2, 2));
    EXPECT_EQ(store.Top(nasty), (std::vector<Entry>{{1, nasty, 1, 1}}));
    EXPECT_EQ(store.Top("b").size(), 1u);
}

TEST_F(LeaderboardStoreTest, ADamagedFileIsSetAsideWithOneWarningAndTheBoardsStartAfresh) {
    // 4096 equal bytes have no SQLite header, so the file cannot be read as a database at all.
    std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a');
    LeaderboardStore store(path);
    EXPECT_TRUE(store.Submit("b", "ann", 10, 1)) << "the fresh file takes the score";
    EXPECT_TRUE(store.Submit("b", "ann", 20, 2));
    EXPECT_EQ(Logged(LogLevel::Warning, "is damaged; kept as"), 1u);
    EXPECT_EQ(FilesNamed("leaderboards.db.damaged-").size(), 1u);
    EXPECT_EQ(store.Top("b"), (std::vector<Entry>{{1, "ann", 20, 2}}));
}

TEST_F(LeaderboardStoreTest, ACorruptPageIsFoundAtOpeningToo) {
    {
        LeaderboardStore store(path);
        // Enough rows to push the file past two pages of 4096 bytes, which the size check below
        // confirms before any byte is overwritten.
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(store.Submit("b", "p" + std::to_string(i), i, i));
    }
    std::string bytes = Bytes(path);
    ASSERT_GT(bytes.size(), 8192u);
    // Bytes 4196 to 4695 change while the first page, with the SQLite header, stays whole. The
    // file still looks like a database, so the damage has to be found by looking further than the
    // header.
    for (size_t i = 4096 + 100; i < 4096 + 600; ++i)
        bytes[i] = '\x7f'; // inside the second page
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    LeaderboardStore store(path);
    store.Top("b");
    EXPECT_EQ(Logged(LogLevel::Warning, "is damaged"), 1u);
    EXPECT_TRUE(store.Submit("b", "ann", 1, 1));
}

TEST_F(LeaderboardStoreTest, ALockedFileFailsSubmissionsWithOneWarningUntilItIsFree) {
    LeaderboardStore store(path);
    ASSERT_TRUE(store.Submit("b", "ann", 1, 1));
    store.Close();
    SqliteDatabase other;
    ASSERT_TRUE(other.Open(path));
    // An exclusive transaction keeps other connections from writing until the COMMIT below. The
    // store was closed first, so its next Submit has to open the file again under the lock.
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    EXPECT_FALSE(store.Submit("b", "ann", 5, 2));
    EXPECT_FALSE(store.Submit("b", "ann", 6, 3));
    EXPECT_EQ(Logged(LogLevel::Warning, "is locked by another program"), 1u);
    EXPECT_TRUE(FilesNamed("leaderboards.db.damaged-").empty()) << "a lock is not damage";
    ASSERT_TRUE(other.Exec("COMMIT"));
    other.Close();
    EXPECT_TRUE(store.Submit("b", "ann", 7, 4));
    EXPECT_EQ(store.Top("b"), (std::vector<Entry>{{1, "ann", 7, 4}}));
    // The two are the scores 1 and 7; 5 and 6 were refused under the lock.
    EXPECT_EQ(store.HistoryCount("b"), 2) << "the refused ones left nothing behind";
}

TEST_F(LeaderboardStoreTest, AFileOfANewerSchemaIsLeftUntouched) {
    {
        SqliteDatabase newer;
        ASSERT_TRUE(newer.Open(path));
        ASSERT_TRUE(newer.Exec("CREATE TABLE scores_v9 (whatever TEXT)"));
        // One above the version the store knows, which is the smallest step that must make it keep
        // its hands off.
        ASSERT_TRUE(newer.SetUserVersion(LeaderboardStore::kSchemaVersion + 1));
    }
    const std::string before = Bytes(path);
    LeaderboardStore store(path);
    EXPECT_FALSE(store.Submit("b", "ann", 1, 1));
    EXPECT_TRUE(store.Top("b").empty());
    EXPECT_FALSE(store.Submit("b", "ann", 2, 2));
    EXPECT_FALSE(store.usable());
    EXPECT_EQ(Logged(LogLevel::Warning, "newer version of the game"), 1u);
    EXPECT_EQ(Bytes(path), before);
    // The dot at the end of the prefix leaves out the database itself and catches a copy set aside
    // beside it.
    EXPECT_TRUE(FilesNamed("leaderboards.db.").empty());
}

TEST_F(LeaderboardStoreTest, AFolderThatCannotBeWrittenGivesOneErrorLine) {
    // Without write permission on the folder the database file cannot be created. The results are
    // stored first and checked only after the permissions are back, so that a failed check or the
    // skip cannot leave a folder that TearDown is unable to empty.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    LeaderboardStore store(path);
    const bool ok1 = store.Submit("b", "ann", 1, 1);
    const bool ok2 = store.Submit("b", "ann", 2, 2);
    fs::permissions(dir, fs::perms::owner_all);
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    EXPECT_FALSE(ok1);
    EXPECT_FALSE(ok2);
    EXPECT_EQ(Logged(LogLevel::Error, "leaderboards:"), 1u);
}

} // namespace
} // namespace ih::test
