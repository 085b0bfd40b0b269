/*
 * Plays, starts or stops an audio source on a button's click. Awake resolves the handles and
 * subscribes, OnDestroy unsubscribes, and Clicked chooses the action from mode and clip.
 */
#include "engine/ui/ButtonSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace ih {

IH_REGISTER_COMPONENT(ButtonSound);

void ButtonSound::VisitFields(FieldVisitor& v) {
    v.Field("button", button);
    v.Field("source", source);
    v.Field("clip", clip);
    v.Field("mode", mode);
}

void ButtonSound::Awake() {
    if (!button) button = GetComponent<Button>();
    if (!source) source = GetComponent<AudioSource>();
    if (Button* b = button.Get()) b->onClick.AddListener<&ButtonSound::Clicked>(this);
}

void ButtonSound::OnDestroy() {
    // The listener was added with this pointer, so it must be removed before the component is
    // gone.
    if (Button* b = button.Get()) b->onClick.RemoveListener<&ButtonSound::Clicked>(this);
}

void ButtonSound::Clicked() {
    AudioSource* s = source.Get();
    if (!s) return;
    if (mode == ButtonSoundMode::ToggleLoop) {
        if (s->isPlaying())
            s->Stop();
        else
            s->Play();
    } else if (clip.empty()) {
        // A source without a clip of its own stays silent.
        if (auto c = s->clipAsset()) s->PlayOneShot(c);
    } else {
        s->PlayOneShot(clip);
    }
}

} // namespace ih
