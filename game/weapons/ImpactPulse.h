#pragma once

namespace ih {

/// The player's last jolt (a hit taken or a ram), shared by the screen-edge flash and the chase
/// camera's shake. Plain statics: kicking and reading never allocate.
class ImpactPulse {
public:
    /// Records a jolt of `strength` (0..1, clamped) at `time` (game seconds); a weaker jolt
    /// inside a stronger one that is still fading does not cut it short.
    static void Kick(float strength, float time);
    /// The jolt left at `time`, 0..1: the last kick fading out linearly over `kFadeSeconds`.
    static float Strength(float time);
    /// Forgets every jolt (a new chase starts calm).
    static void Reset();

    /// Seconds a jolt takes to fade to nothing.
    static constexpr float kFadeSeconds = 0.35f;

private:
    static inline float s_strength = 0;
    static inline float s_time = -1000;
};

} // namespace ih
