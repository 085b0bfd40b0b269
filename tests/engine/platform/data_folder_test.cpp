// Where saves live: the desktop's XDG data folder, or whatever the platform says is the app's own
// storage (a phone's, through SDL's pref path); --data-dir always wins.
#include "engine/core/Application.h"
#include "engine/platform/SdlServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace ih {
namespace {

namespace fs = std::filesystem;

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ih-data-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        const char* x = std::getenv("XDG_DATA_HOME");
        hadXdg = x != nullptr;
        if (x) oldXdg = x;
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        Application::SetPersistentDataPath("");
    }
    void TearDown() override {
        Application::SetDataFolderQuery(nullptr);
        Application::SetPersistentDataPath("");
        if (hadXdg)
            setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static inline fs::path s_phone;
    fs::path dir;
    bool hadXdg = false;
    std::string oldXdg;
};

TEST_F(DataFolder, DesktopKeepsTheXdgFolder) {
    EXPECT_EQ(Application::persistentDataPath(), (dir / "xdg" / "ironhaul").string());
    EXPECT_TRUE(fs::is_directory(dir / "xdg" / "ironhaul"));
}

TEST_F(DataFolder, SdlsPrefPathIsTheSameFolderOnLinuxWithoutATrailingSlash) {
    // What the phone build asks for; on Linux SDL answers the desktop's own folder, so a save
    // made by either is found by the other.
    const std::string p = SdlServices::DataFolder();
    EXPECT_EQ(p, (dir / "xdg" / "ironhaul").string());
    EXPECT_TRUE(fs::is_directory(p));
}

TEST_F(DataFolder, ThePlatformsFolderIsUsedUnlessOneWasSet) {
    s_phone = dir / "files";
    Application::SetDataFolderQuery([] { return (s_phone / "").string(); });
    EXPECT_EQ(Application::persistentDataPath(), s_phone.string());
    EXPECT_TRUE(fs::is_directory(s_phone));
    // --data-dir wins over the platform.
    Application::SetPersistentDataPath((dir / "chosen").string());
    EXPECT_EQ(Application::persistentDataPath(), (dir / "chosen").string());
    // A platform without an answer leaves the XDG folder.
    Application::SetPersistentDataPath("");
    Application::SetDataFolderQuery([] { return std::string(); });
    EXPECT_EQ(Application::persistentDataPath(), (dir / "xdg" / "ironhaul").string());
}

} // namespace
} // namespace ih
