#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ih {

class Button;
class GameObject;
class Slider;
class Toggle;

/// The settings window's controls: music and effects volume, language (the device's, Russian,
/// English), anti-aliasing, shadows, the frame-rate cap (30 or 60) and, on desktop, full screen.
/// Every change is applied at once; choices are stored at once, the volumes when the window closes
/// (a drag would otherwise write the file on every frame). The chosen language and frame rate show
/// as the highlighted button of their row.
class SettingsWindow final : public Component {
    IH_COMPONENT(SettingsWindow)
public:
    Handle<Slider> musicVolume;
    Handle<Slider> effectsVolume;
    Handle<Button> languageDevice;
    Handle<Button> languageRussian;
    Handle<Button> languageEnglish;
    Handle<Toggle> antiAliasing;
    Handle<Toggle> shadows;
    Handle<Button> frameRate30;
    Handle<Button> frameRate60;
    Handle<Toggle> fullScreen;
    /// The full-screen row, hidden where the platform has no windows to switch (phones).
    Handle<GameObject> fullScreenRow;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    void Highlight(Button* b, bool on);
    void OnMusic(float v);
    void OnEffects(float v);
    void OnDevice();
    void OnRussian();
    void OnEnglish();
    void OnAntiAliasing(bool on);
    void OnShadows(bool on);
    void On30();
    void On60();
    void OnFullScreen(bool on);

    bool m_volumesChanged = false;
};

} // namespace ih
