#pragma once
#include <string>
#include <vector>

namespace ih {

/// Application services the game reaches through the engine: data folder, quit, identity, language.
class Application {
public:
    /// Frames per second the loop paces to (windowed); headless frames are fixed at 1/30 s.
    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }

    /// The private persistent data folder (XDG data dir by default; --data-dir overrides). Created on
    /// first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    /// Root of the authored content (the folder holding scenes/, templates/, data/).
    static const std::string& assetsPath();
    static void SetAssetsPath(const std::string& path);

    /// "Russian" or "English" (other languages are reported as "English"): LC_ALL or LC_MESSAGES
    /// when set, else the platform's preferred locales, else LANG.
    static std::string systemLanguage();
    /// The platform's query of the device's preferred locales, most preferred first ("ru_RU",
    /// "en"); set by the platform module. Without one only the environment is read.
    /// Where the platform keeps an app's own data when no folder was set (phones: SDL's pref path
    /// in the app's internal storage); empty, or no query, means $XDG_DATA_HOME/ironhaul.
    using DataFolderQuery = std::string (*)();
    static void SetDataFolderQuery(DataFolderQuery query) { s_dataFolder = query; }
    using PreferredLocalesQuery = std::vector<std::string> (*)();
    static void SetPreferredLocalesQuery(PreferredLocalesQuery query) { s_locales = query; }
    static PreferredLocalesQuery preferredLocalesQuery() { return s_locales; }

    /// Hands a URI (a store page, a web page) to the platform to open. Headless runs only record
    /// it; every URI handed over is kept, oldest first, for the run's report.
    static void OpenURL(const std::string& uri);
    static const std::vector<std::string>& openedUrls();
    static void ClearOpenedUrls();
    /// The platform's opener (the desktop's URL handler); false when it could not open the URI.
    using UrlOpener = bool (*)(const std::string& uri);
    static void SetUrlOpener(UrlOpener opener) { s_urlOpener = opener; }
    /// A stable identifier of this device (machine id hashed, or a generated one kept in the data dir).
    static std::string deviceUniqueIdentifier();
    /// The application identifier from the settings ("app.identifier").
    static std::string identifier();

    /// Switches the window to full screen (the desktop's size) or back; set by a desktop platform.
    /// False where there is no such switch (headless runs, phones, which are always full screen).
    using FullscreenSwitch = bool (*)(bool on);
    static void SetFullscreenSwitch(FullscreenSwitch fn) { s_fullscreen = fn; }
    static bool SetFullscreen(bool on) { return s_fullscreen && s_fullscreen(on); }

    static bool isHeadless() { return s_headless; }
    static void SetHeadless(bool h) { s_headless = h; }

    /// Asks the loop to stop after the current frame.
    static void Quit() { s_quit = true; }
    static bool quitRequested() { return s_quit; }
    static void ClearQuit() { s_quit = false; }

private:
    static inline int s_targetFrameRate = 60;
    static inline bool s_headless = false;
    static inline bool s_quit = false;
    static inline PreferredLocalesQuery s_locales = nullptr;
    static inline UrlOpener s_urlOpener = nullptr;
    static inline FullscreenSwitch s_fullscreen = nullptr;
    static inline DataFolderQuery s_dataFolder = nullptr;
};

} // namespace ih
