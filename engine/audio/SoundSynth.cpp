#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ih {

namespace {
using nlohmann::json;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One sounding voice: a layer, or a note of a sequence track.
struct Voice {
    Wave wave = Wave::Sine;
    double start = 0, duration = 0.1, gain = 1;
    double freq = 440, freqEnd = 440, duty = 0.5;
    double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
    double lowpass = 0, lowpassEnd = 0;
};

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
        if (it == j.end()) return true;
        if (!it->is_number()) return Fail(field, "expected a number");
        double x = it->get<double>();
        if (!(x >= lo && x <= hi)) return Fail(field, "must be between " + Fmt(lo) + " and " + Fmt(hi));
        v = x;
        return true;
    }
    static std::string Fmt(double x) {
        std::string s = std::to_string(x);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

bool ReadVoice(const json& j, Voice& v, Reader& r) {
    if (!j.is_object()) return r.Fail("", "expected an object");
    if (auto it = j.find("wave"); it != j.end()) {
        std::string w = it->is_string() ? it->get<std::string>() : "";
        if (w == "sine")
            v.wave = Wave::Sine;
        else if (w == "square")
            v.wave = Wave::Square;
        else if (w == "triangle")
            v.wave = Wave::Triangle;
        else if (w == "saw")
            v.wave = Wave::Saw;
        else if (w == "noise")
            v.wave = Wave::Noise;
        else
            return r.Fail("wave", "unknown wave " + it->dump() + " (sine, square, triangle, saw, noise)");
    }
    bool ok = r.Number(j, "start", v.start, 0, SoundSynth::kMaxSeconds) &&
              r.Number(j, "duration", v.duration, 0, SoundSynth::kMaxSeconds) &&
              r.Number(j, "gain", v.gain, 0, 4) && r.Number(j, "frequency", v.freq, 1, 22000) &&
              r.Number(j, "duty", v.duty, 0.01, 0.99) && r.Number(j, "attack", v.attack, 0, 60) &&
              r.Number(j, "decay", v.decay, 0, 60) && r.Number(j, "sustain", v.sustain, 0, 1) &&
              r.Number(j, "release", v.release, 0, 60) && r.Number(j, "lowpass", v.lowpass, 0, 22000);
    if (!ok) return false;
    v.freqEnd = v.freq;
    v.lowpassEnd = v.lowpass;
    return r.Number(j, "frequencyEnd", v.freqEnd, 1, 22000) &&
           r.Number(j, "lowpassEnd", v.lowpassEnd, 0, 22000);
}

// Attack to 1, decay to the sustain level, held.
double Level(const Voice& v, double t) {
    if (t < v.attack) return t / v.attack;
    if (t < v.attack + v.decay) return 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    return v.sustain;
}

double Envelope(const Voice& v, double t) {
    if (t < 0) return 0;
    if (t <= v.duration) return Level(v, t);
    if (v.release <= 0) return 0;
    // Release from wherever the note stood when it ended.
    return Level(v, v.duration) * std::max(0.0, 1 - (t - v.duration) / v.release);
}

double Sweep(double from, double to, double x) {
    if (from <= 0 || to <= 0) return from + (to - from) * x;
    return from * std::pow(to / from, x);
}

// Adds one voice into `mix`; positions past the end wrap when looping, else are dropped.
void Mix(const Voice& v, std::vector<float>& mix, int rate, bool loop, uint32_t& noise) {
    const size_t total = mix.size();
    if (total == 0) return;
    const double dt = 1.0 / rate;
    size_t first = size_t(std::llround(v.start * rate));
    size_t count = size_t(std::ceil((v.duration + v.release) * rate));
    double phase = 0, low = 0;
    for (size_t k = 0; k < count; ++k) {
        size_t at = first + k;
        if (at >= total) {
            if (!loop) break;
            at %= total;
        }
        double t = double(k) * dt;
        double x = v.duration > 0 ? std::min(1.0, t / v.duration) : 1.0;
        double s;
        switch (v.wave) {
        case Wave::Sine:
            s = std::sin(2 * kPi * phase);
            break;
        case Wave::Square:
            s = phase < v.duty ? 1 : -1;
            break;
        case Wave::Triangle:
            s = 4 * std::fabs(phase - 0.5) - 1;
            break;
        case Wave::Saw:
            s = 2 * phase - 1;
            break;
        default:
            noise = noise * 1664525u + 1013904223u;
            s = double(noise >> 8) / double(1u << 23) - 1;
        }
        phase += Sweep(v.freq, v.freqEnd, x) * dt;
        phase -= std::floor(phase);
        if (v.lowpass > 0) {
            double alpha = 1 - std::exp(-2 * kPi * Sweep(v.lowpass, std::max(1.0, v.lowpassEnd), x) * dt);
            low += alpha * (s - low);
            s = low;
        }
        mix[at] += float(s * v.gain * Envelope(v, t));
    }
}
} // namespace

bool SoundSynth::NoteFrequency(const json& note, double& hz) {
    double midi;
    if (note.is_number()) {
        midi = note.get<double>();
        if (!(midi >= 0 && midi <= 135)) return false;
    } else if (note.is_string()) {
        std::string n = note.get<std::string>();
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
        if (i + 1 != n.size() || !std::isdigit(uint8_t(n[i]))) return false;
        int octave = sign * (n[i] - '0');
        midi = 12.0 * (octave + 1) + semi;
    } else {
        return false;
    }
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool SoundSynth::Render(const json& recipe, std::vector<float>& samples, int& sampleRate,
                        std::string& error) {
    error.clear();
    Reader top{error, ""};
    if (!recipe.is_object()) return top.Fail("recipe", "expected an object");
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

    std::vector<Voice> voices;
    if (auto it = recipe.find("layers"); it != recipe.end()) {
        if (!it->is_array()) return top.Fail("layers", "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            Reader r{error, "layers[" + std::to_string(i) + "]"};
            Voice v;
            if (!ReadVoice((*it)[i], v, r)) return false;
            voices.push_back(v);
        }
    }
    double sequenceEnd = 0;
    if (auto it = recipe.find("sequence"); it != recipe.end()) {
        Reader r{error, "sequence"};
        if (!it->is_object()) return r.Fail("", "expected an object");
        double bpm = 120, beats = 0;
        if (!r.Number(*it, "bpm", bpm, 1, 1000) || !r.Number(*it, "beats", beats, 0, 100000)) return false;
        double beat = 60.0 / bpm;
        sequenceEnd = beats * beat;
        auto tracks = it->find("tracks");
        if (tracks == it->end() || !tracks->is_array()) return r.Fail("tracks", "expected a list");
        for (size_t t = 0; t < tracks->size(); ++t) {
            const json& track = (*tracks)[t];
            Reader tr{error, "sequence.tracks[" + std::to_string(t) + "]"};
            Voice base;
            if (!ReadVoice(track, base, tr)) return false;
            auto notes = track.find("notes");
            if (notes == track.end() || !notes->is_array()) return tr.Fail("notes", "expected a list");
            for (size_t k = 0; k < notes->size(); ++k) {
                const json& n = (*notes)[k];
                std::string field = "notes[" + std::to_string(k) + "]";
                if (!n.is_array() || n.size() != 3 || !n[0].is_number() || !n[2].is_number())
                    return tr.Fail(field, "expected [beat, note, beats]");
                double at = n[0].get<double>(), len = n[2].get<double>(), hz = 0;
                if (!(at >= 0 && len > 0 && (at + len) * beat <= kMaxSeconds))
                    return tr.Fail(field, "beat and length must be positive and within the sound");
                if (base.wave != Wave::Noise && !NoteFrequency(n[1], hz))
                    return tr.Fail(field, "unknown note " + n[1].dump());
                Voice v = base;
                v.start = at * beat;
                v.duration = len * beat;
                if (hz > 0) v.freq = v.freqEnd = hz;
                voices.push_back(v);
            }
        }
    }
    if (voices.empty()) return top.Fail("layers", "a recipe needs at least one layer or sequence note");

    double end = length;
    if (end < 0) {
        if (loop && sequenceEnd > 0)
            end = sequenceEnd; // the loop is exactly the sequence's bars
        else {
            end = sequenceEnd;
            for (const Voice& v : voices)
                end = std::max(end, v.start + v.duration + v.release);
        }
    }
    if (end > kMaxSeconds) return top.Fail("length", "longer than " + Reader::Fmt(kMaxSeconds) + " seconds");
    if (end <= 0) return top.Fail("length", "the sound has no length");

    samples.assign(size_t(std::ceil(end * sr)), 0.f);
    uint32_t noise = uint32_t(seed);
    for (const Voice& v : voices)
        Mix(v, samples, sr, loop, noise);
    for (float& s : samples)
        s = float(std::tanh(double(s) * gain));
    sampleRate = sr;
    return true;
}

} // namespace ih
