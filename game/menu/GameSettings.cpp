/*
 * Keeps the player's settings in one process-wide set of values and moves them between the JSON
 * file, memory and the running engine. LoadAndApply parses the file through FromJson and pushes
 * everything out; Set replaces the values and lets Apply compare them with the old ones; Save
 * writes whatever is in memory. Apply is the single place that touches audio, language, renderer,
 * frame rate and screen mode. Reading is forgiving for each value, while a document that is no
 * object is refused whole.
 */
#include "game/menu/GameSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "engine/platform/FileStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/framework/UpdateManager.h"
#include "game/menu/Localization.h"

#include <cmath>

namespace ih {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;

// Overwrites `out` only with a valid number, so the default already in it survives anything else.
// A missing key is no error and gives no warning. For example 1.5 for musicVolume leaves 0.8 in
// place and adds a warning.
bool ReadVolume(const nlohmann::json& j, const char* key, float& out, std::string& warnings) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (it->is_number()) {
        double v = it->get<double>();
        if (std::isfinite(v) && v >= 0 && v <= 1) {
            out = float(v);
            return true;
        }
    }
    warnings += std::string(warnings.empty() ? "" : "; ") + key + " must be a number from 0 to 1";
    return false;
}

// Same contract as ReadVolume. Only a real JSON boolean counts: 1 or "true" in quotes is refused
// and the default stays.
bool ReadBool(const nlohmann::json& j, const char* key, bool& out, std::string& warnings) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (it->is_boolean()) {
        out = it->get<bool>();
        return true;
    }
    warnings += std::string(warnings.empty() ? "" : "; ") + key + " must be true or false";
    return false;
}

// Device comes out as ENG too, but Apply passes it along with `chosen` false, and a scene change
// then ignores it.
GameEnums::Language LanguageOf(GameSettings::LanguageChoice c) {
    return c == GameSettings::LanguageChoice::Russian ? GameEnums::Language::RU : GameEnums::Language::ENG;
}

} // namespace

// These names are the file format: ToJson writes them and FromJson compares against the same three
// strings, so a change here must be made there as well.
const char* GameSettings::LanguageName(LanguageChoice c) {
    switch (c) {
    case LanguageChoice::Russian:
        return "RU";
    case LanguageChoice::English:
        return "ENG";
    default:
        return "device";
    }
}

std::string GameSettings::FilePath() {
    return Application::persistentDataPath() + "/" + kFileName;
}

// Fills a fresh set of defaults and assigns it to `out` at the very end, so a false return leaves
// `out` untouched. Keys it doesn't know are ignored without a warning.
bool GameSettings::FromJson(const nlohmann::json& j, Values& out, std::string& warnings) {
    if (!j.is_object()) return false;
    Values v;
    ReadVolume(j, "musicVolume", v.musicVolume, warnings);
    ReadVolume(j, "effectsVolume", v.effectsVolume, warnings);
    if (auto it = j.find("language"); it != j.end()) {
        std::string name = it->is_string() ? it->get<std::string>() : "";
        if (name == "device")
            v.language = LanguageChoice::Device;
        else if (name == "RU")
            v.language = LanguageChoice::Russian;
        else if (name == "ENG")
            v.language = LanguageChoice::English;
        else
            warnings +=
                std::string(warnings.empty() ? "" : "; ") + "language must be \"device\", \"RU\" or \"ENG\"";
    }
    ReadBool(j, "antiAliasing", v.antiAliasing, warnings);
    ReadBool(j, "shadows", v.shadows, warnings);
    ReadBool(j, "fullScreen", v.fullScreen, warnings);
    if (auto it = j.find("frameRateCap"); it != j.end()) {
        // The value must be a JSON integer: 60 is taken, while 60.0, "60" and 45 all keep the
        // default of 30 and add a warning.
        if (it->is_number_integer() && (it->get<int64_t>() == 30 || it->get<int64_t>() == 60))
            v.frameRateCap = int(it->get<int64_t>());
        else
            warnings += std::string(warnings.empty() ? "" : "; ") + "frameRateCap must be 30 or 60";
    }
    out = v;
    return true;
}

// The inverse of FromJson. Volumes widen from float to double, so 0.8 appears in the file as
// 0.800000011920929, which reads back as the same float.
nlohmann::json GameSettings::ToJson(const Values& v) {
    return {{"musicVolume", v.musicVolume},
            {"effectsVolume", v.effectsVolume},
            {"language", LanguageName(v.language)},
            {"antiAliasing", v.antiAliasing},
            {"shadows", v.shadows},
            {"frameRateCap", v.frameRateCap},
            {"fullScreen", v.fullScreen}};
}

void GameSettings::LoadAndApply() {
    const std::string path = FilePath();
    FileStore& files = FileStore::Instance();
    FileRead read = files.Read(path, kMaxFileBytes);
    Values v;
    if (read.status == FileReadStatus::Read) {
        // With exceptions turned off, broken text gives a discarded value instead of a throw. That
        // value is not an object, so FromJson returns false and the file is treated as damaged.
        nlohmann::json j = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
        std::string warnings;
        if (!FromJson(j, v, warnings)) {
            // Set aside before anything writes here, or the damage would become the last good copy.
            std::string error;
            std::string aside = files.MoveAside(path, error);
            Debug::LogWarning("settings in " + path + " are damaged and ignored; " +
                              (aside.empty() ? "could not be set aside: " + error : "kept as " + aside));
            v = Values{};
        } else if (!warnings.empty()) {
            Debug::LogWarning("settings in " + path + ": " + warnings + "; the default is used instead");
        }
    } else if (read.status == FileReadStatus::TooLarge) {
        std::string error;
        std::string aside = files.MoveAside(path, error);
        Debug::LogWarning("settings in " + path + " are damaged and ignored (" + read.error + "); " +
                          (aside.empty() ? "could not be set aside: " + error : "kept as " + aside));
    } else if (read.status == FileReadStatus::Failed) {
        // A failed read doesn't prove the file damaged, so it stays where it is. A status with no
        // branch here leaves the defaults in force without a log line.
        Debug::LogWarning("settings in " + path + " cannot be read (" + read.error +
                          "); the defaults are used");
    }
    s_values = v;
    Apply(s_values, nullptr);
}

void GameSettings::Set(const Values& v, bool applyAll) {
    // Copied before the overwrite, since Apply needs the old values to find out what changed.
    Values before = s_values;
    s_values = v;
    Apply(s_values, applyAll ? nullptr : &before);
}

bool GameSettings::Save() {
    const std::string text = ToJson(s_values).dump(2) + "\n";
    std::string error;
    const std::string path = FilePath();
    if (!FileStore::Instance().Write(
            path,
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            error)) {
        Debug::LogWarning("settings could not be written to " + path + ": " + error);
        return false;
    }
    return true;
}

// `before` holds the values in force until now; null means that everything is to be applied.
// Volumes and the frame rate cap are set on each call, while language, graphics and screen mode
// are touched only when they differ.
void GameSettings::Apply(const Values& v, const Values* before) {
    AudioSystem& audio = AudioSystem::Get();
    audio.SetGroupVolume(AudioGroup::Music, v.musicVolume);
    audio.SetGroupVolume(AudioGroup::Effects, v.effectsVolume);
    if (!before || before->language != v.language) {
        // Recorded first, so that later scene changes keep the choice. With `before` null nothing
        // more happens here, and the texts follow at the next scene change.
        Localization::SetChosenLanguage(v.language != LanguageChoice::Device, LanguageOf(v.language));
        // At start-up the first scene change chooses the language; later the texts switch now.
        if (before) {
            if (v.language == LanguageChoice::Device)
                Localization::SetUpLanguage();
            else
                Localization::SetUpLanguage(LanguageOf(v.language));
        }
    }
    // The two graphics values go out as a pair: changing shadows alone sets multisampling again to
    // the value it already had.
    if (!before || before->antiAliasing != v.antiAliasing || before->shadows != v.shadows) {
        // The renderer reads these as it starts (a window opened later, a rebuilt context) ...
        Settings::Set("render.msaa", v.antiAliasing ? std::to_string(kMultisamples) : "0");
        Settings::Set("render.shadows", v.shadows ? "true" : "false");
        // ... and the running one switches now.
        if (RenderSystem* r = RenderSystem::current())
            if (GlRenderer* gl = r->renderer()) {
                gl->SetMultisampling(v.antiAliasing ? kMultisamples : 0);
                gl->SetShadows(v.shadows);
            }
    }
    UpdateManager::targetFrameRate = v.frameRateCap;
    Application::SetTargetFrameRate(v.frameRateCap);
    if (!before || before->fullScreen != v.fullScreen) Application::SetFullscreen(v.fullScreen);
}

} // namespace ih
