#pragma once
#include "FaultyFileStore.h"
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "game/services/GooglePlayServicesHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/session/SaveFile.h"
#include "game/session/SaveNotices.h"
#include "game/vehicle/TruckData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ih::test {

namespace fs = std::filesystem;

/// A fresh data folder, the real assets, an empty scene, a signed-out provider and an empty run-time
/// copy pointing at private copies of the player's and the shop's truck data.
class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ih-session-" + std::to_string(std::random_device{}()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        AssetDatabase::SetRoot("assets");
        SceneManager::CreateEmptyScene("test");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        Settings::Set("leaderboards.MaxTraveledDistanceInOneSession_ID", "board-distance");
        Settings::Set("leaderboards.MaxDefeatedEnemiesInOneSession_ID", "board-enemies");
        Settings::Set("leaderboards.MaxTraveledDistanceIn_1_Minute_ID", "board-1min");
        Settings::Set("leaderboards.MaxTraveledDistanceIn_3_Minute_ID", "board-3min");
        Settings::Set("leaderboards.MaxTraveledDistanceIn_5_Minute_ID", "board-5min");
        GooglePlayServicesHandler::SetServices(nullptr);
        GooglePlayServicesHandler::ClearSubmissions();
        PlayerStaticRunTimeData::Clear();
        SaveFile::ResetSavingOff();
        SaveNotices::TakeAll();
        player = CopyOf("PlayerTruckData");
        shop = CopyOf("CustomizationTruckData");
        PlayerStaticRunTimeData::playerTruckData = player;
        PlayerStaticRunTimeData::customizationTruckData = shop;
    }
    void TearDown() override {
        FileStore::SetInstance(nullptr);
        SaveFile::ResetSavingOff();
        SaveNotices::TakeAll();
        PlayerStaticRunTimeData::Clear();
        GooglePlayServicesHandler::ClearSubmissions();
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    /// An independent copy of an authored truck with its own fire point data, so tests never change
    /// the shared assets.
    static std::shared_ptr<TruckData> CopyOf(const char* name) {
        auto authored = AssetDatabase::Load<TruckData>(name);
        EXPECT_TRUE(authored) << name;
        if (!authored) return std::make_shared<TruckData>();
        auto copy = std::static_pointer_cast<TruckData>(authored->Clone());
        if (copy->firePointData)
            copy->firePointData = std::static_pointer_cast<FirePointData>(copy->firePointData->Clone());
        return copy;
    }

    std::string PathOf(const char* file) const { return (dir / file).string(); }

    static std::vector<std::uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    /// Captured lines containing `part`.
    static std::vector<LogEntry> LinesWith(std::string_view part) {
        std::vector<LogEntry> out;
        for (const LogEntry& e : Debug::captured())
            if (e.text.find(part) != std::string::npos) out.push_back(e);
        return out;
    }

    /// The files in the data folder, by name.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    /// Makes `path` refuse to be read: chmod where that works, the faulty store as root.
    void MakeUnreadable(const std::string& path) {
        fs::permissions(path, fs::perms::none);
        if (FILE* f = std::fopen(path.c_str(), "rb")) { // root reads anyway
            std::fclose(f);
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
            faulty.unreadable.insert(path);
            FileStore::SetInstance(&faulty);
        }
    }
    /// Makes the data folder refuse every change (a read-only or full folder); undone by
    /// MakeFolderWritable.
    void MakeFolderReadOnly() {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        const fs::path probe = dir / "probe";
        if (FILE* f = std::fopen(probe.c_str(), "wb")) { // root writes anyway
            std::fclose(f);
            fs::remove(probe);
            fs::permissions(dir, fs::perms::owner_all);
            faulty.readOnlyFolder = true;
            FileStore::SetInstance(&faulty);
        }
    }
    void MakeFolderWritable() {
        fs::permissions(dir, fs::perms::owner_all);
        faulty.readOnlyFolder = false;
    }

    fs::path dir;
    FaultyFileStore faulty;
    std::shared_ptr<TruckData> player, shop;
};

} // namespace ih::test
