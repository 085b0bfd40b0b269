#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

#include <memory>
#include <string>
#include <string_view>

namespace ih {

class AudioClip;

/// Plays clips from its object. `clip` names a clip of assets/audio (a recipe or WAV). isPlaying
/// is true from Play / PlayOneShot until the clip has run for its length / pitch (forever while
/// looping), the same with or without a sound device. Disabling the source stops it.
class AudioSource final : public Component {
    IH_COMPONENT(AudioSource)
public:
    /// Name of the clip Play uses ("" = none).
    std::string clip;
    /// 0..1.
    float volume = 1;
    /// Speed and pitch factor, 0.05..4 (shorter sounds when higher).
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    /// Plays `clip` whenever the source is enabled.
    bool playOnAwake = false;
    /// Heard from its position in the world (fading with distance from the listener) instead of
    /// straight to the speakers.
    bool spatial = false;
    float minDistance = 1;   ///< metres
    float maxDistance = 500; ///< metres
    /// Volume group: "effects" or "music" (any other name plays as an effect).
    std::string group = "effects";

    void VisitFields(FieldVisitor& v) override;
    /// Loads `clip` now: sources are made when their scene starts or their template is cloned
    /// into a pool, and a clip loaded on first play would allocate in the middle of play.
    void Awake() override;
    void PrepareAhead() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Starts the clip from its beginning (restarting it if playing). Logs and does nothing
    /// without a loadable clip.
    void Play();
    /// Plays a clip once over whatever plays, at volume × volumeScale; never loops.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    /// The same with a clip name.
    void PlayOneShot(std::string_view clipName, float volumeScale = 1);
    /// Stops the main clip and the one-shots.
    void Stop();
    bool isPlaying() const;
    /// Seconds into the main clip.
    float time() const;

    /// The clip `clip` names (loaded on first use), or null.
    std::shared_ptr<AudioClip> clipAsset();
    void SetClip(std::shared_ptr<AudioClip> c);

    float effectiveVolume() const;
    float effectivePitch() const;

private:
    std::shared_ptr<AudioClip> m_clip;
    std::string m_clipLoaded; // the name m_clip was loaded for
};

} // namespace ih
