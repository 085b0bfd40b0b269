#pragma once
#include "game/framework/GameEnums.h"

#include <nlohmann/json.hpp>
#include <string>

namespace ih {

/// The language setting: the device's, or one chosen outright.
enum class SettingsLanguage { Device, Russian, English };
/// The values the settings window stores.
struct SettingsValues {
    float musicVolume = 0.8f;  ///< 0..1
    float effectsVolume = 1.f; ///< 0..1
    SettingsLanguage language = SettingsLanguage::Device;
    bool antiAliasing = true;
    bool shadows = true;
    int frameRateCap = 30;   ///< 30 or 60 frames per second
    bool fullScreen = false; ///< desktop only
    bool operator==(const SettingsValues&) const = default;
};

/// What the player chose on the settings window, kept in "settings.json" in the data folder (apart
/// from the three save files) and applied at start and at every change. Process-wide.
///
/// The file is JSON written through the engine's file service (atomically, with a last good copy).
/// A damaged file (not JSON, not an object) is set aside with one warning and the defaults are used;
/// a single value of the wrong kind or out of range is replaced by its default, also with one
/// warning, and the rest of the file is kept.
class GameSettings {
public:
    /// The file's name inside the data folder.
    static constexpr const char* kFileName = "settings.json";
    using LanguageChoice = SettingsLanguage;
    using Values = SettingsValues;

    static const Values& values() { return s_values; }
    /// Full path of the file in the current data folder.
    static std::string FilePath();

    /// Reads the file (defaults when it is absent or damaged) and applies every value.
    static void LoadAndApply();
    /// Replaces the values and applies what changed (everything when `applyAll`); nothing written.
    static void Set(const Values& v, bool applyAll = false);
    /// Writes the values to the file. False when it could not be written (the values stay in force
    /// for this run, and the next save tries again).
    static bool Save();
    /// Set, then Save.
    static bool Change(const Values& v) {
        Set(v);
        return Save();
    }

    /// The values of a JSON document: `warnings` gets one line per value that was replaced by its
    /// default. False when the document is not an object (nothing of it is used).
    static bool FromJson(const nlohmann::json& j, Values& out, std::string& warnings);
    static nlohmann::json ToJson(const Values& v);
    static const char* LanguageName(LanguageChoice c);

    /// Samples per pixel with anti-aliasing on.
    static constexpr int kMultisamples = 4;

    /// Forgets the values (tests).
    static void Reset() { s_values = Values{}; }

private:
    static void Apply(const Values& v, const Values* before);
    static inline Values s_values;
};

} // namespace ih
