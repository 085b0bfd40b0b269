/*
 * Turns a JSON recipe into samples in two stages. First the whole recipe is checked and flattened
 * into SynthVoice entries: layers directly, sequence notes through TrackReader, which copies the
 * track's sound for each pitch and converts beats to seconds. Then the voices are mixed, echoing
 * tracks in a buffer of their own, and the sum is scaled and softly limited. The readers share one
 * error string, and the first failure ends the render before any output is written.
 */
#include "engine/audio/SoundSynth.h"

#include "engine/audio/SynthVoice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ih {

namespace {
using nlohmann::json;
using Wave = SynthVoice::Wave;

// Reads fields of one JSON object and reports where a bad one sits. Nested readers refer to the
// same error string with a longer path, and Fail keeps the first message, so path "layers[1]" and
// field "wave" give "layers[1].wave: ...".
struct Reader {
    std::string& error;
    std::string path;
    bool Fail(const std::string& field, const std::string& why) {
        if (error.empty()) error = (path.empty() ? "" : path + ".") + field + ": " + why;
        return false;
    }
    // Reads an optional number within [lo, hi].
    bool Number(const json& j, const char* field, double& v, double lo, double hi) {
        auto it = j.find(field);
        // A missing field is no error: v keeps the default the caller put there.
        if (it == j.end()) return true;
        if (!it->is_number()) return Fail(field, "expected a number");
        double x = it->get<double>();
        // Written as a negated range test so that a NaN, which fails every comparison, is refused
        // too.
        if (!(x >= lo && x <= hi)) return Fail(field, "must be between " + Fmt(lo) + " and " + Fmt(hi));
        v = x;
        return true;
    }
    // Trims the six decimals of to_string for messages: 0.01 comes as "0.010000" and becomes
    // "0.01", while 120 becomes "120." and then loses the point.
    static std::string Fmt(double x) {
        std::string s = std::to_string(x);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

// Fills a layer's or track's sound over the defaults already in v. A wave that is not a string
// reads as "" and is refused as unknown.
bool ReadVoice(const json& j, SynthVoice& v, Reader& r) {
    if (!j.is_object()) return r.Fail("", "expected an object");
    if (auto it = j.find("wave"); it != j.end()) {
        static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                              {"square", Wave::Square},
                                                              {"triangle", Wave::Triangle},
                                                              {"saw", Wave::Saw},
                                                              {"noise", Wave::Noise}};
        std::string w = it->is_string() ? it->get<std::string>() : "";
        auto found = std::find_if(std::begin(kWaves), std::end(kWaves), [&](auto& p) { return w == p.first; });
        if (found == std::end(kWaves))
            return r.Fail("wave", "unknown wave " + it->dump() + " (sine, square, triangle, saw, noise)");
        v.wave = found->second;
    }
    bool ok = r.Number(j, "start", v.start, 0, SoundSynth::kMaxSeconds) &&
              r.Number(j, "duration", v.duration, 0, SoundSynth::kMaxSeconds) &&
              r.Number(j, "gain", v.gain, 0, 4) && r.Number(j, "frequency", v.freq, 1, 22000) &&
              r.Number(j, "duty", v.duty, 0.01, 0.99) && r.Number(j, "attack", v.attack, 0, 60) &&
              r.Number(j, "decay", v.decay, 0, 60) && r.Number(j, "sustain", v.sustain, 0, 1) &&
              r.Number(j, "release", v.release, 0, 60) && r.Number(j, "lowpass", v.lowpass, 0, 22000) &&
              r.Number(j, "highpass", v.highpass, 0, 22000) && r.Number(j, "detune", v.detune, 0, 100) &&
              r.Number(j, "vibrato", v.vibrato, 0, 2) && r.Number(j, "vibratoRate", v.vibratoRate, 0, 30);
    if (!ok) return false;
    // The end values start out equal to the start values, so a recipe without them has no sweep.
    // This must come after frequency and lowpass are read and before their ends are.
    v.freqEnd = v.freq;
    v.lowpassEnd = v.lowpass;
    return r.Number(j, "frequencyEnd", v.freqEnd, 1, 22000) &&
           r.Number(j, "lowpassEnd", v.lowpassEnd, 0, 22000);
}

// A sequence track: its sound, and the notes it plays in beats.
struct TrackReader {
    Reader& r;
    const json* patterns;
    double beat;  // seconds
    // The track's sound, copied for every note; it has to be read before the first note is.
    SynthVoice base;
    double sweep; // a note's end frequency over its start frequency
    std::vector<SynthVoice>& out;

    // One [beat, note or [notes], beats, velocity?] entry, shifted by `offset` beats and
    // `transpose` semitones.
    bool Note(const json& n, const std::string& field, double offset, double transpose) {
        if (!n.is_array() || n.size() < 3 || n.size() > 4 || !n[0].is_number() || !n[2].is_number() ||
            (n.size() == 4 && !n[3].is_number()))
            return r.Fail(field, "expected [beat, note, beats] or [beat, note, beats, velocity]");
        double at = n[0].get<double>() + offset, len = n[2].get<double>();
        double velocity = n.size() == 4 ? n[3].get<double>() : 1;
        // The limit is in seconds: at 120 bpm a beat is 0.5 s, so a note must end by beat 240. Its
        // release is not counted here.
        if (!(at >= 0 && len > 0 && (at + len) * beat <= SoundSynth::kMaxSeconds))
            return r.Fail(field, "beat and length must be positive and within the sound");
        if (!(velocity >= 0 && velocity <= 4)) return r.Fail(field, "velocity must be between 0 and 4");
        // A chord is a list of notes sounding together.
        const json single = json::array({n[1]});
        const json& pitches = n[1].is_array() ? n[1] : single;
        if (pitches.empty()) return r.Fail(field, "an empty chord");
        for (const json& p : pitches) {
            double hz = 0;
            // Noise tracks skip the lookup, so "-" is accepted; hz stays 0 and the track's own
            // frequencies are kept, without transpose or sweep.
            if (base.wave != Wave::Noise && !SoundSynth::NoteFrequency(p, hz))
                return r.Fail(field, "unknown note " + p.dump());
            SynthVoice v = base;
            v.start = at * beat;
            v.duration = len * beat;
            v.gain = base.gain * velocity;
            if (hz > 0) {
                // Twelve semitones double the frequency: A4 (440 Hz) with transpose 12 starts at
                // 880 Hz, and with a sweep of 0.5 it ends at 440 Hz.
                v.freq = hz * std::pow(2.0, transpose / 12.0);
                v.freqEnd = v.freq * sweep;
            }
            out.push_back(v);
        }
        return true;
    }

    bool Notes(const json& notes, const std::string& field, double offset, double transpose) {
        if (!notes.is_array()) return r.Fail(field, "expected a list");
        for (size_t k = 0; k < notes.size(); ++k)
            if (!Note(notes[k], field + "[" + std::to_string(k) + "]", offset, transpose)) return false;
        return true;
    }

    // ["pattern", at beat, times = 1, transpose = 0]: the pattern again and again from `at`.
    bool Play(const json& entry, const std::string& field) {
        if (!entry.is_array() || entry.size() < 2 || entry.size() > 4 || !entry[0].is_string() ||
            !entry[1].is_number() || (entry.size() > 2 && !entry[2].is_number()) ||
            (entry.size() > 3 && !entry[3].is_number()))
            return r.Fail(field, "expected [pattern, beat, times, transpose]");
        const std::string name = entry[0].get<std::string>();
        if (!patterns || !patterns->contains(name)) return r.Fail(field, "no pattern \"" + name + "\"");
        const json& p = (*patterns)[name];
        // The object test comes first because value() throws on other types. A missing "beats"
        // reads as null, which is not a number.
        if (!p.is_object() || !p.contains("notes") || !p.value("beats", json()).is_number())
            return r.Fail(field, "pattern \"" + name + "\" needs beats and notes");
        double length = p["beats"].get<double>();
        double at = entry[1].get<double>();
        double times = entry.size() > 2 ? entry[2].get<double>() : 1;
        double transpose = entry.size() > 3 ? entry[3].get<double>() : 0;
        // The upper limit on times also bounds how many voices one entry can add.
        if (!(length > 0 && at >= 0 && times >= 1 && times <= 1000 && std::fabs(transpose) <= 48))
            return r.Fail(field, "beats, times and transpose out of range");
        // A pattern of 16 beats played 3 times from beat 8 starts at beats 8, 24 and 40. A
        // fraction in times is dropped, so 2.5 plays twice. Notes longer than the pattern are not
        // cut and overlap the next round.
        for (int i = 0; i < int(times); ++i)
            if (!Notes(p["notes"], "patterns." + name + ".notes", at + i * length, transpose)) return false;
        return true;
    }
};

// A mix of 0, the default, means no echo. The beats field is read in beats and turned into seconds
// by Render.
struct Echo {
    double beats = 0, feedback = 0, mix = 0;
};

bool ReadEcho(const json& track, Echo& e, Reader& r) {
    auto it = track.find("echo");
    if (it == track.end()) return true;
    if (!it->is_object()) return r.Fail("echo", "expected an object");
    Reader er{r.error, r.path + ".echo"};
    return er.Number(*it, "beats", e.beats, 0.01, 16) && er.Number(*it, "feedback", e.feedback, 0, 0.95) &&
           er.Number(*it, "mix", e.mix, 0, 1);
}

struct Group {
    std::vector<SynthVoice> voices;
    Echo echo;
};
} // namespace

// Converts a number or name to a MIDI pitch, then to hertz, with 69 as A4. "Bb2" gives 11 - 1 = 10
// semitones above C, then 12 × (2 + 1) + 10 = 46, about 116.5 Hz.
bool SoundSynth::NoteFrequency(const json& note, double& hz) {
    double midi;
    if (note.is_number()) {
        midi = note.get<double>();
        if (!(midi >= 0 && midi <= 135)) return false;
    } else if (note.is_string()) {
        std::string n = note.get<std::string>();
        // Semitones above C, since octave numbers change at C and not at A.
        static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        if (n.size() < 2) return false;
        char letter = char(std::toupper(uint8_t(n[0])));
        if (letter < 'A' || letter > 'G') return false;
        int semi = kSemis[letter - 'A'];
        size_t i = 1;
        if (n[i] == '#')
            semi++, i++;
        else if (n[i] == 'b')
            semi--, i++;
        if (i >= n.size()) return false;
        int sign = 1;
        if (n[i] == '-') sign = -1, i++;
        // Exactly one digit must be left, so "C-1" is accepted and "C10" is refused. The length
        // test runs first and covers a name that ends in the minus sign.
        if (i + 1 != n.size() || !std::isdigit(uint8_t(n[i]))) return false;
        int octave = sign * (n[i] - '0');
        midi = 12.0 * (octave + 1) + semi;
    } else {
        return false;
    }
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// Leaves samples and sampleRate untouched on failure, because every check is done before the first
// sample is written.
bool SoundSynth::Render(const json& recipe, std::vector<float>& samples, int& sampleRate,
                        std::string& error) {
    error.clear();
    Reader top{error, ""};
    if (!recipe.is_object()) return top.Fail("recipe", "expected an object");
    // A length of -1 stands for "not given"; the reader accepts nothing below 0.001, so a recipe
    // cannot set it. The bound on seed is the largest uint32_t, which keeps the later cast in
    // range.
    double rate = 44100, gain = 1, seed = 1, length = -1;
    if (!top.Number(recipe, "sampleRate", rate, 8000, 96000) || !top.Number(recipe, "gain", gain, 0, 4) ||
        !top.Number(recipe, "seed", seed, 0, 4294967295.0) ||
        !top.Number(recipe, "length", length, 0.001, kMaxSeconds))
        return false;
    bool loop = false;
    if (auto l = recipe.find("loop"); l != recipe.end()) {
        if (!l->is_boolean()) return top.Fail("loop", "expected true or false");
        loop = l->get<bool>();
    }
    int sr = int(rate);

    // Voices of one group are mixed together; a group with an echo is mixed apart first.
    std::vector<Group> groups(1);
    if (auto it = recipe.find("layers"); it != recipe.end()) {
        if (!it->is_array()) return top.Fail("layers", "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            Reader r{error, "layers[" + std::to_string(i) + "]"};
            SynthVoice v;
            if (!ReadVoice((*it)[i], v, r)) return false;
            groups[0].voices.push_back(v);
        }
    }
    double sequenceEnd = 0;
    if (auto it = recipe.find("sequence"); it != recipe.end()) {
        Reader r{error, "sequence"};
        if (!it->is_object()) return r.Fail("", "expected an object");
        double bpm = 120, beats = 0;
        if (!r.Number(*it, "bpm", bpm, 1, 1000) || !r.Number(*it, "beats", beats, 0, 100000)) return false;
        double beat = 60.0 / bpm;
        // At 120 bpm 16 beats make 8 seconds. Without "beats" this stays 0 and the notes alone
        // decide the length.
        sequenceEnd = beats * beat;
        const json* patterns = nullptr;
        if (auto p = it->find("patterns"); p != it->end()) {
            if (!p->is_object()) return r.Fail("patterns", "expected an object of named patterns");
            patterns = &*p;
        }
        auto tracks = it->find("tracks");
        if (tracks == it->end() || !tracks->is_array()) return r.Fail("tracks", "expected a list");
        for (size_t t = 0; t < tracks->size(); ++t) {
            const json& track = (*tracks)[t];
            Reader tr{error, "sequence.tracks[" + std::to_string(t) + "]"};
            Group g;
            // The reader writes straight into g.voices, so g may only be moved away once all notes
            // and plays have been read.
            TrackReader reader{tr, patterns, beat, SynthVoice{}, 1, g.voices};
            if (!ReadVoice(track, reader.base, tr) || !tr.Number(track, "sweep", reader.sweep, 0.01, 100) ||
                !ReadEcho(track, g.echo, tr))
                return false;
            auto notes = track.find("notes");
            auto play = track.find("play");
            if (notes == track.end() && play == track.end()) return tr.Fail("notes", "expected a list");
            if (notes != track.end() && !reader.Notes(*notes, "notes", 0, 0)) return false;
            if (play != track.end()) {
                if (!play->is_array()) return tr.Fail("play", "expected a list");
                for (size_t k = 0; k < play->size(); ++k)
                    if (!reader.Play((*play)[k], "play[" + std::to_string(k) + "]")) return false;
            }
            g.echo.beats *= beat; // now seconds
            // Tracks without an echo join the layers in group 0, which saves a separate buffer and
            // mixing pass for each.
            if (g.echo.mix > 0)
                groups.push_back(std::move(g));
            else
                groups[0].voices.insert(groups[0].voices.end(), g.voices.begin(), g.voices.end());
        }
    }
    size_t voiceCount = 0;
    for (const Group& g : groups)
        voiceCount += g.voices.size();
    // Catches recipes that are well formed but silent, such as tracks whose note lists are empty.
    if (voiceCount == 0) return top.Fail("layers", "a recipe needs at least one layer or sequence note");

    double end = length;
    if (end < 0) {
        end = sequenceEnd;
        // Otherwise the sound runs to the last release: a voice at 1 s lasting 0.5 s with a
        // release of 0.2 s ends at 1.7 s. Echo tails do not lengthen it.
        if (!(loop && sequenceEnd > 0)) // a loop is exactly the sequence's bars
            for (const Group& g : groups)
                for (const SynthVoice& v : g.voices)
                    end = std::max(end, v.start + v.duration + v.release);
    }
    // Needed although each field has its own limit, because start, duration and release can add up
    // to more.
    if (end > kMaxSeconds) return top.Fail("length", "longer than " + Reader::Fmt(kMaxSeconds) + " seconds");
    if (end <= 0) return top.Fail("length", "the sound has no length");

    samples.assign(size_t(std::ceil(end * sr)), 0.f);
    uint32_t noise = uint32_t(seed);
    std::vector<float> part;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        // Group 0 is mixed straight into the output. The others use a scratch buffer, cleared for
        // each, so an echo repeats its own track and nothing else.
        std::vector<float>& target = i == 0 ? samples : part;
        if (i > 0) part.assign(samples.size(), 0.f);
        for (const SynthVoice& v : g.voices)
            v.MixInto(target, sr, loop, noise);
        if (i > 0) {
            ApplyEcho(part, sr, g.echo.beats, g.echo.feedback, g.echo.mix, loop);
            for (size_t k = 0; k < samples.size(); ++k)
                samples[k] += part[k];
        }
    }
    // Runs once over the full sum. tanh leaves quiet samples nearly as they are (0.1 gives 0.0997)
    // and bends loud ones below full scale (2 gives 0.964).
    for (float& s : samples)
        s = float(std::tanh(double(s) * gain));
    sampleRate = sr;
    return true;
}

} // namespace ih
