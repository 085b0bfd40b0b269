#include "engine/core/Application.h"

#include "engine/core/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace ih {
namespace {
std::string& DataPath() {
    static std::string p;
    return p;
}
std::string& AssetsPathRef() {
    static std::string p;
    return p;
}
} // namespace

const std::string& Application::persistentDataPath() {
    std::string& p = DataPath();
    if (p.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        fs::path base = (xdg && *xdg) ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
        p = (base / "ironhaul").string();
    }
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

void Application::SetPersistentDataPath(const std::string& path) {
    // The game appends names that start with '/', so keep the folder without a trailing slash.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    DataPath() = p;
}

const std::string& Application::assetsPath() { return AssetsPathRef(); }
void Application::SetAssetsPath(const std::string& path) { AssetsPathRef() = path; }

std::string Application::systemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return std::string(v).rfind("ru", 0) == 0 ? "Russian" : "English";
    }
    return "English";
}

std::string Application::deviceUniqueIdentifier() {
    std::ifstream mid("/etc/machine-id");
    std::string id;
    if (mid >> id && !id.empty()) {
        // Hash so the raw machine id never leaves the device.
        uint64_t h = 1469598103934665603ULL;
        for (char c : id + "ironhaul") h = (h ^ uint8_t(c)) * 1099511628211ULL;
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)h);
        return buf;
    }
    fs::path f = fs::path(persistentDataPath()) / "device.id";
    std::ifstream in(f);
    if (in >> id && !id.empty()) return id;
    std::random_device rd;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%08x%08x", rd(), rd());
    std::ofstream(f) << buf;
    return buf;
}

std::string Application::identifier() { return Settings::GetString("app.identifier", "com.ironhaul.game"); }

} // namespace ih
