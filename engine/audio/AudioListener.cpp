/*
 * Keeps the enabled listeners in the order they were enabled, so that the earliest one still alive
 * is the scene's ears, and holds the master volume.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ih {

IH_REGISTER_COMPONENT(AudioListener);

namespace {
std::vector<Handle<AudioListener>>& Listeners() {
    static std::vector<Handle<AudioListener>> v;
    return v;
}
} // namespace

void AudioListener::OnEnable() {
    Listeners().push_back(this);
}

void AudioListener::OnDisable() {
    // Also sweeps out handles whose listener is already gone.
    std::erase_if(Listeners(), [this](const Handle<AudioListener>& h) { return !h || h.Get() == this; });
}

AudioListener* AudioListener::current() {
    for (auto& h : Listeners())
        if (AudioListener* l = h.Get()) return l;
    return nullptr;
}

void AudioListener::SetVolume(float v) {
    s_volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
}

} // namespace ih
