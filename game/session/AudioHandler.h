#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ih {

class AudioClip;
class AudioSource;
class FieldVisitor;

/// The chase's music player, on an object with an audio source: once a second it looks whether
/// the source has fallen silent and, if so, plays a track picked at random (the same one may come
/// twice in a row) and shows its caption in the music window.
class AudioHandler final : public Component {
    IH_COMPONENT(AudioHandler)
public:
    /// One track: its clip (a name in assets/audio), who made it and what it is called.
    struct GameMusic {
        std::string music;
        std::string author;
        std::string track;
        void VisitFields(FieldVisitor& v);
    };
    /// Real seconds between two looks at the source.
    static constexpr float kCheckSeconds = 1.f;

    std::vector<GameMusic> music;

    void VisitFields(FieldVisitor& v) override;
    /// Has every track synthesized on a worker thread and starts CheckMus on the object's audio
    /// source.
    void Start() override;
    /// Waits kCheckSeconds of real time; if the source is silent, plays a random track once and
    /// shows its caption; then runs again.
    Routine CheckMus(AudioSource* source);

private:
    std::vector<std::shared_ptr<AudioClip>> m_clips; // same index as `music`
    bool m_clipsTaken = false;
    std::mt19937_64 m_random;
};

} // namespace ih
