/*
 * Connects the settings controls to GameSettings, which holds the values; the window itself keeps
 * only a flag for volume changes not yet saved. Awake attaches the handlers, OnEnable brings the
 * controls in line with the current values, and each handler copies the whole value set, alters
 * one field and hands it back. Volumes go through Set and wait for OnDisable to save them, while
 * the other choices go through Change, which stores at once.
 */
#include "game/menu/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menu/GameSettings.h"

namespace ih {

IH_REGISTER_COMPONENT(SettingsWindow);

namespace {
// The chosen button of a row and the others (the window's own button colour).
const Color kChosen{0.93f, 0.55f, 0.13f, 1.f};
const Color kOther{0.17f, 0.24f, 0.36f, 0.95f};
} // namespace

void SettingsWindow::VisitFields(FieldVisitor& v) {
    v.Field("musicVolume", musicVolume);
    v.Field("effectsVolume", effectsVolume);
    v.Field("languageDevice", languageDevice);
    v.Field("languageRussian", languageRussian);
    v.Field("languageEnglish", languageEnglish);
    v.Field("antiAliasing", antiAliasing);
    v.Field("shadows", shadows);
    v.Field("frameRate30", frameRate30);
    v.Field("frameRate60", frameRate60);
    v.Field("fullScreen", fullScreen);
    v.Field("fullScreenRow", fullScreenRow);
}

// Listeners are attached here and not in OnEnable, which runs at each opening and would add them
// again, making one press act several times. Each control is optional: an empty handle is skipped.
void SettingsWindow::Awake() {
    if (Slider* s = musicVolume.Get()) s->onValueChanged.AddListener<&SettingsWindow::OnMusic>(this);
    if (Slider* s = effectsVolume.Get()) s->onValueChanged.AddListener<&SettingsWindow::OnEffects>(this);
    if (Button* b = languageDevice.Get()) b->onClick.AddListener<&SettingsWindow::OnDevice>(this);
    if (Button* b = languageRussian.Get()) b->onClick.AddListener<&SettingsWindow::OnRussian>(this);
    if (Button* b = languageEnglish.Get()) b->onClick.AddListener<&SettingsWindow::OnEnglish>(this);
    if (Toggle* t = antiAliasing.Get()) t->onValueChanged.AddListener<&SettingsWindow::OnAntiAliasing>(this);
    if (Toggle* t = shadows.Get()) t->onValueChanged.AddListener<&SettingsWindow::OnShadows>(this);
    if (Button* b = frameRate30.Get()) b->onClick.AddListener<&SettingsWindow::On30>(this);
    if (Button* b = frameRate60.Get()) b->onClick.AddListener<&SettingsWindow::On60>(this);
    if (Toggle* t = fullScreen.Get()) t->onValueChanged.AddListener<&SettingsWindow::OnFullScreen>(this);
#ifdef __ANDROID__
    // Only the row is hidden; the toggle keeps its listener and the stored fullScreen value is
    // left alone.
    if (GameObject* row = fullScreenRow.Get()) row->SetActive(false);
#endif
}

void SettingsWindow::OnEnable() {
    m_volumesChanged = false;
    Refresh();
}

void SettingsWindow::OnDisable() {
    // Writes once per closing however long the sliders were dragged, and not at all if no volume
    // change is pending.
    if (m_volumesChanged) GameSettings::Save();
    m_volumesChanged = false;
}

// Copies values one way, from GameSettings to the controls. The WithoutNotify setters matter:
// ordinary ones would call the handlers, so merely opening the window would store settings and
// mark the volumes as changed.
void SettingsWindow::Refresh() {
    const SettingsValues& v = GameSettings::values();
    if (Slider* s = musicVolume.Get()) s->SetValueWithoutNotify(v.musicVolume);
    if (Slider* s = effectsVolume.Get()) s->SetValueWithoutNotify(v.effectsVolume);
    if (Toggle* t = antiAliasing.Get()) t->SetIsOnWithoutNotify(v.antiAliasing);
    if (Toggle* t = shadows.Get()) t->SetIsOnWithoutNotify(v.shadows);
    if (Toggle* t = fullScreen.Get()) t->SetIsOnWithoutNotify(v.fullScreen);
    Highlight(languageDevice.Get(), v.language == SettingsLanguage::Device);
    Highlight(languageRussian.Get(), v.language == SettingsLanguage::Russian);
    Highlight(languageEnglish.Get(), v.language == SettingsLanguage::English);
    // The two buttons are compared separately, so a cap other than 30 or 60 leaves both in the
    // plain colour.
    Highlight(frameRate30.Get(), v.frameRateCap == 30);
    Highlight(frameRate60.Get(), v.frameRateCap == 60);
}

// Accepts null so that Refresh can pass Get() straight in; a button without an Image keeps its
// look.
void SettingsWindow::Highlight(Button* b, bool on) {
    if (!b) return;
    if (Image* img = b->GetComponent<Image>()) img->color = on ? kChosen : kOther;
}

void SettingsWindow::OnMusic(float x) {
    SettingsValues v = GameSettings::values();
    v.musicVolume = x;
    GameSettings::Set(v);
    // Set applies the volume without storing it, so this flag is what makes OnDisable save it.
    m_volumesChanged = true;
}

void SettingsWindow::OnEffects(float x) {
    SettingsValues v = GameSettings::values();
    v.effectsVolume = x;
    GameSettings::Set(v);
    m_volumesChanged = true;
}

// Body shared by the language and frame-rate buttons. Change stores the whole value set, pending
// volumes included, so the flag can be cleared. Refresh is needed because these buttons hold no
// state of their own: after On60 the cap is 60, so the 60 button takes kChosen and the 30 button
// kOther. The toggles below already show their new state and skip it.
#define IH_SETTINGS_CHOICE(Method, Field, Value)                                                             \
    void SettingsWindow::Method() {                                                                          \
        SettingsValues v = GameSettings::values();                                                           \
        v.Field = Value;                                                                                     \
        GameSettings::Change(v);                                                                             \
        m_volumesChanged = false;                                                                            \
        Refresh();                                                                                           \
    }
IH_SETTINGS_CHOICE(OnDevice, language, SettingsLanguage::Device)
IH_SETTINGS_CHOICE(OnRussian, language, SettingsLanguage::Russian)
IH_SETTINGS_CHOICE(OnEnglish, language, SettingsLanguage::English)
IH_SETTINGS_CHOICE(On30, frameRateCap, 30)
IH_SETTINGS_CHOICE(On60, frameRateCap, 60)
#undef IH_SETTINGS_CHOICE

void SettingsWindow::OnAntiAliasing(bool on) {
    SettingsValues v = GameSettings::values();
    v.antiAliasing = on;
    GameSettings::Change(v);
    // The copy in v already carried any volume dragged before, so closing the window has nothing
    // left to save.
    m_volumesChanged = false;
}

void SettingsWindow::OnShadows(bool on) {
    SettingsValues v = GameSettings::values();
    v.shadows = on;
    GameSettings::Change(v);
    m_volumesChanged = false;
}

void SettingsWindow::OnFullScreen(bool on) {
    SettingsValues v = GameSettings::values();
    v.fullScreen = on;
    GameSettings::Change(v);
    m_volumesChanged = false;
}

} // namespace ih
