/*
 * Keeps settings as text in one map under dotted keys and converts them when they are read. Load
 * flattens a JSON file into the map, Set writes to it directly, and the typed getters go through
 * GetString, which asks the environment first. Text that does not convert gives the caller's
 * fallback.
 */
#include "engine/core/Settings.h"

#include "engine/core/Debug.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace ih {
namespace {
std::map<std::string, std::string, std::less<>>& Values() {
    static std::map<std::string, std::string, std::less<>> v;
    return v;
}

// An object "mail" holding "port": 25 is stored as "mail.port" with the text 25. Arrays and null
// are kept as their JSON text.
void Flatten(const nlohmann::json& j, const std::string& prefix) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object()) Flatten(*it, key);
        else if (it->is_string()) Values()[key] = it->get<std::string>();
        else Values()[key] = it->dump();
    }
}
} // namespace

bool Settings::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogError("settings file " + path + " is not a JSON object; using defaults");
        return false;
    }
    Flatten(j, "");
    return true;
}

std::string Settings::EnvName(std::string_view key) {
    std::string n = "IRONHAUL_";
    for (char c : key)
        n += (c == '.' || c == '-') ? '_' : char(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    // A variable that is set but empty still wins over the map and the fallback here; the typed
    // getters then return their own fallback.
    if (const char* env = std::getenv(EnvName(key).c_str())) return env;
    auto it = Values().find(key);
    return it != Values().end() ? it->second : std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) {
    std::string s = GetString(key);
    if (s.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The whole text must be a number: 12 is taken, while 12px and 1.5 stop early and give the
    // fallback.
    return (end && *end == 0) ? int(v) : fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) {
    std::string s = GetString(key);
    if (s.empty()) return fallback;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    return (end && *end == 0) ? v : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    std::string s = GetString(key);
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return fallback;
}

void Settings::Set(std::string_view key, std::string_view value) { Values()[std::string(key)] = value; }

} // namespace ih
