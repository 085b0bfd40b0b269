#pragma once
#include "engine/core/Component.h"

namespace ih {

/// The ears of the scene (usually on the camera): spatial sounds are heard from its pose. The
/// first enabled listener is the one used.
class AudioListener final : public Component {
    IH_COMPONENT(AudioListener)
public:
    void OnEnable() override;
    void OnDisable() override;

    /// The listener in use, or null.
    static AudioListener* current();
    /// Master volume 0..1 for every sound.
    static float volume() { return s_volume; }
    static void SetVolume(float v);

private:
    static inline float s_volume = 1;
};

} // namespace ih
