#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ih {

/// Renders the sound recipes of assets/audio/*.json into mono samples. A recipe:
///
///   {"sampleRate": 44100, "gain": 0.9, "seed": 7, "length": 2.0, "loop": false,
///    "layers": [ {"wave": "noise", "start": 0, "duration": 0.2, "gain": 0.8,
///                 "frequency": 440, "frequencyEnd": 110, "duty": 0.5,
///                 "attack": 0.002, "decay": 0.05, "sustain": 0.3, "release": 0.2,
///                 "lowpass": 2500, "lowpassEnd": 400} ],
///    "sequence": {"bpm": 120, "beats": 16,
///                 "tracks": [ {"wave": "square", "gain": 0.2, "attack": 0.01, "release": 0.1,
///                              "notes": [[0, "C3", 0.5], [1, "E3", 0.5], [2, 52, 1]]} ]}}
///
/// Waves: sine, square (duty 0..1), triangle, saw, noise (white, from `seed`). A layer sounds from
/// `start` for `duration` seconds and then its release; frequency and low-pass cut-off sweep
/// exponentially to their `...End` values over the duration. Envelope: attack to 1, decay to
/// `sustain`, held, then released to 0. More voice fields: "highpass" (Hz), "detune" (cents: a
/// second oscillator for width), "vibrato" (semitones) at "vibratoRate" (Hz).
///
/// Sequence notes are [beat, note, beats long] or [beat, note, beats long, velocity], the note a
/// name ("C3", "F#4", "Bb2"; A4 = 440 Hz), a MIDI number, or a list of them (a chord); noise
/// tracks take any note ("-"). Track fields are a layer's, plus "sweep" (a note's end frequency
/// over its start: drums) and "echo" {"beats", "feedback" 0..0.95, "mix" 0..1}. Long pieces are
/// arranged from "patterns" ({"name": {"beats": 16, "notes": [...]}}) that a track plays with
/// "play": [["name", beat, times, transpose semitones], ...], next to or instead of its "notes".
///
/// The sound lasts `length` seconds, or until the last layer or the sequence ends; with "loop"
/// true, tails (and echoes) that run past the end wrap to the start so the clip loops without a
/// seam. Mixed samples pass a soft limiter, so loud recipes saturate instead of wrapping.
class SoundSynth {
public:
    /// Longest sound a recipe may make, seconds.
    static constexpr double kMaxSeconds = 120;
    /// False with "field: reason" (e.g. "layers[1].wave: unknown wave \"sinus\"") when invalid.
    static bool Render(const nlohmann::json& recipe, std::vector<float>& samples, int& sampleRate,
                       std::string& error);
    /// Frequency of a note name ("A4" = 440 Hz, "C#3", "Bb2") or MIDI number; false if unknown.
    static bool NoteFrequency(const nlohmann::json& note, double& hz);
};

} // namespace ih
