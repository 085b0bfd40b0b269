/*
 * Checks three process-wide services: random numbers, settings read from a JSON file, and the
 * application's data folder. Their state is static, so tests seed the generator first, take back
 * the environment variable they set, and remove the files and folders they made under the system's
 * temporary directory.
 */
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace ih {
namespace {

TEST(RandomTest, IntegerRangesAreHalfOpenAndFloatRangesClosed) {
    // A fixed seed makes the draws the same on every run, so the checks on the sampled values
    // cannot fail by chance now and then.
    Random::InitState(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range yields its start";
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = Random::Range(0.f, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    // Shows that the draws come close to the upper end; it does not demand that 1 itself turns up.
    EXPECT_GT(hi, 0.9999f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(42);
    int a[5];
    for (int& v : a) v = Random::Range(0, 1000000);
    Random::InitState(42);
    for (int v : a) EXPECT_EQ(Random::Range(0, 1000000), v);
}

TEST(SettingsTest, FileValuesAndEnvironmentOverrides) {
    auto path = std::filesystem::temp_directory_path() / "ih_settings_test.json";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it.
    std::ofstream(path) << R"({"mail": {"host": "smtp.test", "port": 587}, "player": {"startCoins": 250}})";
    ASSERT_TRUE(Settings::Load(path.string()));
    EXPECT_EQ(Settings::GetString("mail.host"), "smtp.test");
    EXPECT_EQ(Settings::GetInt("mail.port", 0), 587);
    EXPECT_EQ(Settings::GetInt("player.startCoins", 0), 250);
    EXPECT_EQ(Settings::GetInt("missing.key", 9), 9);
    EXPECT_EQ(Settings::EnvName("mail.host"), "IRONHAUL_MAIL_HOST");
    setenv("IRONHAUL_MAIL_HOST", "smtp.override", 1);
    // The variable wins over the file's value without another Load.
    EXPECT_EQ(Settings::GetString("mail.host"), "smtp.override");
    unsetenv("IRONHAUL_MAIL_HOST");
    std::filesystem::remove(path);
}

TEST(SettingsTest, MalformedFileKeepsDefaults) {
    auto path = std::filesystem::temp_directory_path() / "ih_settings_bad.json";
    std::ofstream(path) << "{ not json";
    EXPECT_FALSE(Settings::Load(path.string()));
    EXPECT_EQ(Settings::GetInt("never.set", 3), 3);
    std::filesystem::remove(path);
}

TEST(ApplicationTest, DataFolderIsSettableAndCreated) {
    auto dir = std::filesystem::temp_directory_path() / "ih_data_test" / "nested";
    // Starts with the parent missing as well, so setting the path has to create both levels.
    std::filesystem::remove_all(dir.parent_path());
    Application::SetPersistentDataPath(dir.string() + "/");
    EXPECT_EQ(Application::persistentDataPath(), dir.string()) << "no trailing slash: the game appends \"/name\"";
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(Application::deviceUniqueIdentifier(), Application::deviceUniqueIdentifier());
    std::filesystem::remove_all(dir.parent_path());
}

} // namespace
} // namespace ih
