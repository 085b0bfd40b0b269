// Content files are read through one function; the plain file reader and the SDL_RWops one (what
// a phone reads its APK's assets with) must agree on every kind of file and every failure.
#include "engine/core/AssetDatabase.h"
#include "engine/core/AssetReader.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/platform/SdlAssetReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace ih {
namespace {

namespace fs = std::filesystem;

// Runs every test once per backend. The backend is shared by the whole process, so the one in
// force before is saved and put back for tests that follow.
class AssetReaderTest : public ::testing::TestWithParam<AssetReader::Backend> {
protected:
    void SetUp() override {
        saved = AssetReader::backend();
        AssetReader::SetBackend(GetParam());
        // The random number keeps runs going on at the same time out of each other's folders.
        dir = fs::temp_directory_path() / ("ih-assets-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "folder");
    }
    void TearDown() override {
        AssetReader::SetBackend(saved);
        std::error_code ec;
        // With an error code `remove_all` reports failure instead of throwing, so a file that
        // cannot be deleted does not fail the test.
        fs::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const fs::path p = dir / name;
        // Binary mode stops line endings from being translated. The stream is a temporary that
        // closes at the end of this statement, so the bytes are written out before the path is
        // returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    AssetReader::Backend saved = nullptr;
    fs::path dir;
};

TEST_P(AssetReaderTest, ReadsEveryByteOfAnyFile) {
    // 131 and 256 share no factor, so the pattern runs through all 256 byte values before it
    // repeats.
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 131 % 256);
    // The explicit length of 10 keeps the bytes after the zero. The zero, the line ending and 0x1a
    // are ones that string handling or text mode could cut or change.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.json", ""},
        {"binary.wav", std::string("RIFF\0\xff\x80\r\n\x1a", 10)},
        {"big.ttf", big},
        {"named with spaces.json", "{\"type\": \"x\"}"},
    };
    for (const auto& c : cases) {
        // `out` starts with junk so that a read must replace it, even when the file is empty.
        std::string out = "junk", error;
        EXPECT_TRUE(AssetReader::Read(Write(c.name, c.bytes), out, &error)) << c.name << ": " << error;
        EXPECT_EQ(out, c.bytes) << c.name;
    }
}

TEST_P(AssetReaderTest, MissingFilesAndFoldersFailNamingThePath) {
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {(dir / "missing.json").string(), "cannot read "},
        {(dir / "folder").string(), "is a folder"},
        {"", "cannot read "},
    };
    for (const auto& c : cases) {
        std::string out = "junk", error;
        EXPECT_FALSE(AssetReader::Read(c.path, out, &error)) << c.path;
        // A failed read also has to clear what the caller passed in.
        EXPECT_TRUE(out.empty()) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    std::string out;
    EXPECT_FALSE(AssetReader::Read((dir / "missing").string(), out)); // no error wanted: fine
}

TEST_P(AssetReaderTest, TheCommittedContentLoadsThroughIt) {
    std::string error;
    // The path is relative, so the test must run from the folder that holds `assets`.
    auto j = AssetDatabase::ReadJson("assets/project.json", &error);
    ASSERT_TRUE(j) << error;
    EXPECT_TRUE(j->contains("layers"));
    EXPECT_TRUE(CollisionMatrix::Load("assets/project.json"));
    EXPECT_FALSE(AssetDatabase::ReadJson(Write("bad.json", "{ nope"), &error));
    EXPECT_NE(error.find("is not valid JSON"), std::string::npos) << error;
}

// A null backend selects the plain stream reader, hence the name "Stream" for it.
INSTANTIATE_TEST_SUITE_P(Backends, AssetReaderTest,
                         ::testing::Values(AssetReader::Backend(nullptr), AssetReader::Backend(&SdlReadAsset)),
                         [](const auto& info) { return info.param ? std::string("Sdl") : std::string("Stream"); });

} // namespace
} // namespace ih
