#include "game/session/AudioHandler.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "game/menu/MusicWindow.h"
#include "game/session/GeneralGameUIHolder.h"

namespace ih {

IH_REGISTER_COMPONENT(AudioHandler);

void AudioHandler::GameMusic::VisitFields(FieldVisitor& v) {
    v.Field("music", music);
    v.Field("author", author);
    v.Field("track", track);
}

void AudioHandler::VisitFields(FieldVisitor& v) {
    v.Field("music", music);
}

void AudioHandler::Start() {
    m_clips.clear();
    for (const GameMusic& m : music)
        m_clips.push_back(AudioClip::Load(m.music)); // a missing clip logs its own error once
    auto* source = GetComponent<AudioSource>();
    if (!source) {
        Debug::LogError(gameObject()->name() + ": AudioHandler needs an AudioSource on its object");
        return;
    }
    if (music.empty()) Debug::LogWarning(gameObject()->name() + ": AudioHandler has no music to play");
    StartCoroutine(CheckMus(source));
}

Routine AudioHandler::CheckMus(AudioSource* source) {
    co_await WaitForSecondsRealtime{kCheckSeconds};
    if (!source->isPlaying() && !music.empty()) {
        const size_t i = size_t(Random::Range(0, int(music.size())));
        // A track whose clip did not load stays silent; the next look picks again.
        if (m_clips[i]) {
            source->PlayOneShot(m_clips[i]);
            if (MusicWindow* window = GeneralGameUIHolder::Instance()->windows.musicWindow.Get())
                window->ShowMusic(music[i].author, music[i].track);
        }
    }
    StartCoroutine(CheckMus(source));
}

} // namespace ih
