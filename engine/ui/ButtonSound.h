#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/FieldVisitor.h"

#include <string>

namespace ih {

class AudioSource;
class Button;

/// What a sound button does with its clip.
/// OneShot plays the clip once over whatever plays; ToggleLoop starts the source's clip, or stops
/// it if it is playing (music).
#define IH_BUTTON_SOUND_MODES(X) X(OneShot) X(ToggleLoop)
enum class ButtonSoundMode : uint8_t { IH_BUTTON_SOUND_MODES(IH_ENUM_MEMBER) };

IH_ENUM_NAMES(ButtonSoundMode, IH_BUTTON_SOUND_MODES)

/// Plays a sound when its button is clicked.
class ButtonSound final : public Component {
    IH_COMPONENT(ButtonSound)
public:
    /// The button listened to; the Button on this object when unset.
    Handle<Button> button;
    /// The source that plays; the AudioSource on this object when unset.
    Handle<AudioSource> source;
    /// Clip name for one-shots ("" = the source's own clip).
    std::string clip;
    ButtonSoundMode mode = ButtonSoundMode::OneShot;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Clicked();
};

} // namespace ih
