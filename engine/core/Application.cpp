/*
 * Holds process-wide answers about the environment: where data lives, which language to use, how
 * to open a link and what identifies the device. Platform code registers plain function pointers,
 * and the methods here fall back to environment variables or fixed defaults when a pointer is null
 * or its answer is empty. The state sits in statics with no locking. Register the data folder
 * query before the first request for the data path, because the first answer is kept.
 */
#include "engine/core/Application.h"

#include "engine/core/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace ih {
namespace {
// A function-local static is built on first use, so other static initializers can call this
// whatever order they run in.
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
    // This refers to the same string that SetPersistentDataPath writes, so the second empty test
    // sees what the query supplied. An empty answer from the query falls through to the
    // environment.
    std::string& p = DataPath();
    if (p.empty() && s_dataFolder) SetPersistentDataPath(s_dataFolder());
    if (p.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        fs::path base = (xdg && *xdg) ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
        p = (base / "ironhaul").string();
    }
    // Runs on each call, so a folder deleted meanwhile is made again. Errors are dropped, and the
    // path is returned even if it could not be created.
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

namespace {
// "ru_RU.UTF-8", "ru-RU", "ru": the language part; empty for the "C" and "POSIX" locales, which
// name no language.
std::string LanguageOfLocale(const std::string& locale) {
    std::string lang = locale.substr(0, locale.find_first_of("_-.@"));
    return lang == "C" || lang == "POSIX" ? std::string() : lang;
}
std::string LanguageName(const std::string& lang) { return lang == "ru" ? "Russian" : "English"; }
std::string EnvLanguage(const char* var) {
    const char* v = std::getenv(var);
    return v ? LanguageOfLocale(v) : std::string();
}
std::vector<std::string>& OpenedUrls() {
    static std::vector<std::string> urls;
    return urls;
}
} // namespace

// The first source that names a language decides, even one reported as English: LC_ALL=de gives
// "English" without looking further. LC_ALL=C names none, so the search moves on.
std::string Application::systemLanguage() {
    // An explicit LC_ALL or LC_MESSAGES overrides LANG; the platform's list does not read them.
    for (const char* var : {"LC_ALL", "LC_MESSAGES"})
        if (std::string lang = EnvLanguage(var); !lang.empty()) return LanguageName(lang);
    if (s_locales)
        for (const std::string& locale : s_locales())
            if (std::string lang = LanguageOfLocale(locale); !lang.empty()) return LanguageName(lang);
    if (std::string lang = EnvLanguage("LANG"); !lang.empty()) return LanguageName(lang);
    return "English";
}

void Application::OpenURL(const std::string& uri) {
    // Recorded before the headless test, so the list also holds links that were never opened.
    OpenedUrls().push_back(uri);
    if (s_headless || !s_urlOpener) return;
    s_urlOpener(uri);
}

const std::vector<std::string>& Application::openedUrls() { return OpenedUrls(); }
void Application::ClearOpenedUrls() { OpenedUrls().clear(); }

std::string Application::deviceUniqueIdentifier() {
    std::ifstream mid("/etc/machine-id");
    std::string id;
    if (mid >> id && !id.empty()) {
        // Hash so the raw machine id never leaves the device.
        uint64_t h = 1469598103934665603ULL;
        // Changing the suffix or either constant would give existing devices a new identifier.
        for (char c : id + "ironhaul") h = (h ^ uint8_t(c)) * 1099511628211ULL;
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)h);
        return buf;
    }
    // Without a machine id, an identifier saved by an earlier run is used, else a random one is
    // made and stored. Calling persistentDataPath also creates the folder that the file goes into.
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
