#pragma once
#include <string>
#include <string_view>

namespace ih {

/// Values with no place in code: mail account, advert and leaderboard IDs, font path, start coins.
/// Read from config/settings.json (path settable); an environment variable IRONHAUL_<KEY> (dots and
/// dashes become underscores, upper case) overrides one key. Keys are dotted: "mail.host".
class Settings {
public:
    /// Loads the file; a missing file is fine (defaults apply), a malformed one logs an error.
    static bool Load(const std::string& path);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static int GetInt(std::string_view key, int fallback);
    static float GetFloat(std::string_view key, float fallback);
    static bool GetBool(std::string_view key, bool fallback);
    /// Overrides a value for this process (tests, command line).
    static void Set(std::string_view key, std::string_view value);
    static std::string EnvName(std::string_view key);
};

} // namespace ih
