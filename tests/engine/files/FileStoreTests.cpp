// The engine's file service on real files in a fresh folder: atomic replacement, the last good copy,
// reads that tell a missing file from an unreadable one, and damaged files set aside.
#include "engine/platform/PosixFileStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace ih {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Each test works in a new folder of its own, and nothing exists at path until the store or Put
// creates it. That is why Files() can be compared with an exact list: any stray file left by the
// store shows up as a mismatch.
class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ih-files-" + std::to_string(std::random_device{}()));
        // Should the random number repeat one from an earlier run, the old folder goes first, so
        // no test starts with foreign files.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.data").string();
    }
    void TearDown() override {
        // The error_code overloads keep cleanup from throwing. Owner rights come back before the
        // removal because emptying a folder needs them.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // A file that cannot be opened yields empty bytes, just like an empty file, so a test
    // expecting no content must check separately that the file exists.
    static Bytes Contents(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Put(const std::string& p, const Bytes& bytes) const {
        // Writes around the store, truncating what was there. The unnamed stream closes at the end
        // of the statement, so the bytes can be read back on the next line.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // Directory iteration has no specified order, so the names are sorted before anything
        // compares them.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Checks on every call that the error text is empty exactly when the write succeeded. The
    // store is a parameter, hiding the member, so that an installed instance can go through the
    // same check.
    bool Write(FileStore& store, const Bytes& bytes) {
        std::string error;
        const bool ok = store.Write(path, bytes, error);
        EXPECT_EQ(ok, error.empty()) << error;
        return ok;
    }

    fs::path dir;
    std::string path;
    PosixFileStore store;
};

TEST_F(FileStoreTest, EverySuccessfulWriteKeepsTheFileItReplacesAsTheLastGoodCopy) {
    const std::string lastGood = FileStore::LastGoodPathFor(path);
    ASSERT_TRUE(Write(store, {1}));
    EXPECT_EQ(Files(), std::vector<std::string>{"settings.data"}) << "a first write has nothing to keep";
    ASSERT_TRUE(Write(store, {2, 2}));
    EXPECT_EQ(Contents(path), (Bytes{2, 2}));
    EXPECT_EQ(Contents(lastGood), (Bytes{1}));
    ASSERT_TRUE(Write(store, {3, 3, 3}));
    EXPECT_EQ(Contents(path), (Bytes{3, 3, 3}));
    EXPECT_EQ(Contents(lastGood), (Bytes{2, 2}));
    // Empty content is a valid write: the file becomes zero bytes long and {3, 3, 3} still moves
    // to the last good copy. Contents alone could not tell this from a missing file; the Files()
    // check below does.
    ASSERT_TRUE(Write(store, {}));
    EXPECT_EQ(Contents(path), Bytes{});
    EXPECT_EQ(Contents(lastGood), (Bytes{3, 3, 3}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"settings.data", "settings.data.last-good"}))
        << "no temporary file stays behind";
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << "persistent files are the player's alone";
}

// Half of the bytes reach the disk, then the disk is full.
bool FullDisk(int fd, const std::uint8_t* data, std::size_t size) {
    [[maybe_unused]] ssize_t n = ::write(fd, data, size / 2);
    // Set after the write, which may change errno itself. The store's message is expected to carry
    // the text for this value.
    errno = ENOSPC;
    return false;
}

// The regular store first leaves {2} in place and {1} as the last good copy. The failing writer
// then must change neither, so {2} may not have been moved over {1} before the new bytes were
// completely written.
TEST_F(FileStoreTest, AFailedWriteLeavesTheFileAndItsLastGoodCopyAndNoTemporaryFile) {
    ASSERT_TRUE(Write(store, {1}));
    ASSERT_TRUE(Write(store, {2}));
    Put(FileStore::TemporaryPathFor(path), {9, 9}); // a leftover of an earlier crash
    PosixFileStore full(&FullDisk);
    std::string error;
    // Parentheses matter here: this is 4000 bytes of value 7, of which FullDisk lets 2000 through.
    EXPECT_FALSE(full.Write(path, Bytes(4000, 7), error));
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(Contents(path), (Bytes{2}));
    EXPECT_EQ(Contents(FileStore::LastGoodPathFor(path)), (Bytes{1}));
    // Covers both the planted leftover and the half-written 2000 bytes: neither may remain under
    // the temporary name.
    EXPECT_EQ(Files(), (std::vector<std::string>{"settings.data", "settings.data.last-good"}));
}

TEST_F(FileStoreTest, AWriteIntoAMissingFolderFailsWithTheReason) {
    std::string error;
    EXPECT_FALSE(store.Write((dir / "gone" / "x.data").string(), Bytes{1}, error));
    // The reason names the temporary file, since that is what cannot be created. The empty listing
    // below shows that the store does not make the missing folder itself.
    EXPECT_NE(error.find("x.data.tmp"), std::string::npos) << error;
    EXPECT_TRUE(Files().empty());
}

TEST_F(FileStoreTest, ReadsTellAMissingFileFromAnUnreadableOne) {
    EXPECT_EQ(store.Read(path, 100).status, FileReadStatus::Absent);

    Put(path, {4, 5, 6});
    FileRead read = store.Read(path, 100);
    EXPECT_EQ(read.status, FileReadStatus::Read);
    EXPECT_EQ(read.bytes, (Bytes{4, 5, 6}));
    EXPECT_EQ(store.Read(path, 3).status, FileReadStatus::Read) << "exactly the limit is fine";

    // Three bytes against a limit of two: the caller gets a status and no bytes at all, never a
    // cut-off file that could pass for a whole one.
    read = store.Read(path, 2);
    EXPECT_EQ(read.status, FileReadStatus::TooLarge);
    EXPECT_TRUE(read.bytes.empty());

    // A folder where the file should be cannot be read, for root as for anyone.
    const std::string folder = (dir / "folder.data").string();
    fs::create_directory(folder);
    read = store.Read(folder, 100);
    EXPECT_EQ(read.status, FileReadStatus::Failed);
    EXPECT_NE(read.error.find(folder), std::string::npos) << read.error;

    // Takes every permission bit from the file. TearDown can still delete it, because unlinking
    // depends on the rights of the folder.
    fs::permissions(path, fs::perms::none);
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f); // root: permissions stop nothing, the folder case above stands for it
    } else {
        read = store.Read(path, 100);
        EXPECT_EQ(read.status, FileReadStatus::Failed);
        EXPECT_NE(read.error.find("Permission denied"), std::string::npos) << read.error;
    }
}

// The two moves normally fall within the same second and so share a time stamp, yet both copies
// must survive under different names.
TEST_F(FileStoreTest, MoveAsideNamesTheCopyByUtcTimeAndNeverOverwritesOne) {
    std::string error;
    Put(path, {1});
    const std::string first = store.MoveAside(path, error);
    ASSERT_FALSE(first.empty()) << error;
    Put(path, {2});
    const std::string second = store.MoveAside(path, error);
    ASSERT_FALSE(second.empty()) << error;
    EXPECT_NE(first, second);
    for (const std::string& aside : {first, second}) {
        const std::string name = fs::path(aside).filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        ASSERT_EQ(name.rfind("settings.data.damaged-", 0), 0u) << name;
        // Sixteen characters hold eight for the date, 'T' at index 8, six for the time and 'Z' at
        // index 15. Whatever tells apart two names with the same stamp may follow and is not
        // looked at.
        const std::string stamp = name.substr(std::string("settings.data.damaged-").size(), 16);
        EXPECT_EQ(stamp[8], 'T') << name;
        EXPECT_EQ(stamp[15], 'Z') << name;
    }
    EXPECT_EQ(Contents(first), Bytes{1});
    EXPECT_EQ(Contents(second), Bytes{2});
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(store.MoveAside(path, error).empty()) << "nothing to move";
    EXPECT_FALSE(error.empty());
}

TEST_F(FileStoreTest, RemoveTakesAwayALeftoverAndIsFineWithNone) {
    std::string error;
    Put(FileStore::TemporaryPathFor(path), {1});
    EXPECT_TRUE(store.Remove(FileStore::TemporaryPathFor(path), error)) << error;
    EXPECT_TRUE(store.Remove(FileStore::TemporaryPathFor(path), error)) << error;
    EXPECT_TRUE(Files().empty());
}

// The service is one place: whatever is installed serves every caller, and null brings the POSIX one back.
class CountingStore final : public FileStore {
public:
    int writes = 0;
    bool Write(const std::string&, std::span<const std::uint8_t>, std::string&) override {
        // Counts, then yields true through the comma operator. The error string stays untouched,
        // as the fixture's Write demands of a success.
        return ++writes, true;
    }
    FileRead Read(const std::string&, std::size_t) override { return {}; }
    std::string MoveAside(const std::string&, std::string&) override { return ""; }
    bool Remove(const std::string&, std::string&) override { return true; }
};

TEST_F(FileStoreTest, AnInstalledStoreServesEveryCallerUntilRemoved) {
    CountingStore counting;
    // The installed pointer refers to a local, so it has to be taken out again before the test
    // returns. The checks up to that point are EXPECTs, which carry on after a failure and so
    // still reach the reset.
    FileStore::SetInstance(&counting);
    EXPECT_TRUE(Write(FileStore::Instance(), {1}));
    EXPECT_EQ(counting.writes, 1);
    EXPECT_FALSE(fs::exists(path));
    FileStore::SetInstance(nullptr);
    EXPECT_TRUE(Write(FileStore::Instance(), {1}));
    EXPECT_TRUE(fs::exists(path));
}

} // namespace
} // namespace ih
