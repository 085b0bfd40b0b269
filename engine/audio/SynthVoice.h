#pragma once
#include <cstdint>
#include <vector>

namespace ih {

/// One sounding voice of a synthesis recipe: a layer, or one note of a sequence track.
struct SynthVoice {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    Wave wave = Wave::Sine;
    double start = 0, duration = 0.1; ///< seconds
    double gain = 1;                  ///< 0..4
    double freq = 440, freqEnd = 440; ///< Hz, swept exponentially over the duration
    double duty = 0.5;                ///< square waves, 0.01..0.99
    double attack = 0.005, decay = 0, sustain = 1, release = 0.05; ///< seconds; sustain 0..1
    double lowpass = 0, lowpassEnd = 0;   ///< Hz, 0 = off; swept like the frequency
    double highpass = 0;                  ///< Hz, 0 = off
    double detune = 0;                    ///< cents; > 0 adds a second oscillator this far up
    double vibrato = 0, vibratoRate = 5;  ///< depth in semitones, rate in Hz

    /// Adds the voice into `mix` (`rate` samples per second); samples past the end wrap to the
    /// start when `loop`, else are dropped. `noise` is the white-noise generator's state.
    void MixInto(std::vector<float>& mix, int rate, bool loop, uint32_t& noise) const;
    /// Envelope level at `t` seconds after the start (release included).
    double Envelope(double t) const;
};

/// A feedback delay over a whole buffer: echoes `delaySeconds` apart, each `feedback` (0..0.95)
/// of the one before, added at `mix` (0..1). Wraps around when the sound loops.
void ApplyEcho(std::vector<float>& buffer, int rate, double delaySeconds, double feedback, double mix, bool loop);

} // namespace ih
