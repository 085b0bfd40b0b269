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
    // Synthesized off the main thread; a track is taken once it is ready.
    m_clips.assign(music.size(), nullptr);
    m_clipsTaken = false;
    for (const GameMusic& m : music)
        AudioClip::Prefetch(m.music);
    // Picks draw from a generator of their own, seeded from a copy of the game's: a seeded run
    // repeats its music, and the music never shifts what the road and the enemies draw.
    std::mt19937_64 copy = Random::generator();
    m_random.seed(copy() ^ 0x6d75736963ull);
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
    if (!m_clipsTaken) {
        // All at the first look, made by now in a real run (a track takes well under a second; a
        // run faster than real time waits here), so no later track change loads anything.
        for (size_t k = 0; k < music.size(); ++k)
            m_clips[k] = AudioClip::Load(music[k].music); // a clip that did not load logs it once
        m_clipsTaken = true;
    }
    if (!source->isPlaying() && !music.empty()) {
        const size_t i = std::uniform_int_distribution<size_t>(0, music.size() - 1)(m_random);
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
