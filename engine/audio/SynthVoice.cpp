#include "engine/audio/SynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ih {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Attack to 1, decay to the sustain level, held.
double Level(const SynthVoice& v, double t) {
    if (t < v.attack) return t / v.attack;
    if (t < v.attack + v.decay) return 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    return v.sustain;
}

// One cycle of a sine, read with linear interpolation: a long piece of music calls this tens of
// millions of times, and std::sin dominated its render time.
constexpr int kSineSize = 4096;
const std::array<float, kSineSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i)
            t[size_t(i)] = float(std::sin(2 * kPi * i / kSineSize));
        return t;
    }();
    return table;
}

double Sine(double phase) {
    const auto& t = SineTable();
    double x = phase * kSineSize;
    int i = int(x);
    double f = x - i;
    return t[size_t(i)] + f * (t[size_t(i) + 1] - t[size_t(i)]);
}

double Oscillator(SynthVoice::Wave wave, double phase, double duty, uint32_t& noise) {
    switch (wave) {
    case SynthVoice::Wave::Sine:
        return Sine(phase);
    case SynthVoice::Wave::Square:
        return phase < duty ? 1 : -1;
    case SynthVoice::Wave::Triangle:
        return 4 * std::fabs(phase - 0.5) - 1;
    case SynthVoice::Wave::Saw:
        return 2 * phase - 1;
    default:
        noise = noise * 1664525u + 1013904223u;
        return double(noise >> 8) / double(1u << 23) - 1;
    }
}

// Multiplier per sample that takes `from` to `to` in `samples` steps (exponential sweep).
double StepFactor(double from, double to, double samples) {
    if (from <= 0 || to <= 0 || samples <= 0 || from == to) return 1;
    return std::pow(to / from, 1.0 / samples);
}

double LowpassAlpha(double cutoff, double dt) {
    return 1 - std::exp(-2 * kPi * cutoff * dt);
}
} // namespace

double SynthVoice::Envelope(double t) const {
    if (t < 0) return 0;
    if (t <= duration) return Level(*this, t);
    if (release <= 0) return 0;
    // Release from wherever the note stood when it ended.
    return Level(*this, duration) * std::max(0.0, 1 - (t - duration) / release);
}

void SynthVoice::MixInto(std::vector<float>& mix, int rate, bool loop, uint32_t& noise) const {
    const size_t total = mix.size();
    if (total == 0 || gain <= 0) return;
    const double dt = 1.0 / rate;
    const size_t first = size_t(std::llround(start * rate));
    size_t count = size_t(std::ceil((duration + release) * rate));
    // A percussive voice (no sustain) is silent once its decay is over.
    if (sustain <= 0) count = std::min(count, size_t(std::ceil((attack + decay) * rate)) + 1);
    // Envelope in straight segments: attack, decay, hold, release, each a constant step a sample.
    const double releaseFrom = Envelope(duration);
    const size_t attackEnd = size_t(attack * rate), decayEnd = size_t((attack + decay) * rate),
                 holdEnd = size_t(duration * rate);
    const double attackStep = attackEnd ? 1.0 / double(attackEnd) : 1,
                 decayStep = decayEnd > attackEnd ? (1 - sustain) / double(decayEnd - attackEnd) : 0,
                 releaseStep = release > 0 ? releaseFrom / (release * rate) : releaseFrom;
    double level = attackEnd ? 0 : 1;
    const double sweepSamples = duration * rate;
    // Sweeps advance by a constant factor per sample: no pow or exp per sample on long notes.
    const double freqStep = StepFactor(freq, freqEnd, sweepSamples);
    const double lowEnd = std::max(1.0, lowpassEnd);
    const double lowStep = lowpass > 0 ? StepFactor(lowpass, lowEnd, sweepSamples) : 1;
    const double detuneRatio = std::pow(2.0, detune / 1200.0);
    const double hpA = highpass > 0 ? 1 / (1 + 2 * kPi * highpass * dt) : 0;
    const double vibStep = vibratoRate * dt; // cycles per sample

    double f = freq, cutoff = lowpass;
    double alpha = lowpass > 0 ? LowpassAlpha(cutoff, dt) : 1;
    double phase = 0, phase2 = 0.25, low = 0, hpOut = 0, hpIn = 0, vib = 0;
    for (size_t k = 0; k < count; ++k) {
        size_t at = first + k;
        if (at >= total) {
            if (!loop) break;
            at %= total;
        }
        double s = Oscillator(wave, phase, duty, noise);
        double inc = f * dt;
        if (vibrato > 0) {
            // 2^y for the small y of a vibrato, to second order.
            double y = vibrato * Sine(vib) * (0.69314718 / 12.0);
            inc *= 1 + y + 0.5 * y * y;
            vib += vibStep;
            vib -= std::floor(vib);
        }
        phase += inc;
        if (phase >= 1) phase -= std::floor(phase);
        if (detune > 0 && wave != Wave::Noise) {
            s = 0.6 * (s + Oscillator(wave, phase2, duty, noise));
            phase2 += inc * detuneRatio;
            if (phase2 >= 1) phase2 -= std::floor(phase2);
        }
        if (double(k) < sweepSamples) {
            f *= freqStep;
            if (lowStep != 1) {
                cutoff *= lowStep;
                if ((k & 15) == 0) alpha = LowpassAlpha(cutoff, dt);
            }
        }
        if (lowpass > 0) {
            low += alpha * (s - low);
            s = low;
        }
        if (highpass > 0) {
            hpOut = hpA * (hpOut + s - hpIn);
            hpIn = s;
            s = hpOut;
        }
        mix[at] += float(s * gain * level);
        if (k + 1 < holdEnd) {
            if (k < attackEnd)
                level = std::min(1.0, level + attackStep);
            else if (k < decayEnd)
                level = std::max(sustain, level - decayStep);
        } else if (k + 1 == holdEnd) {
            level = releaseFrom;
        } else {
            level = std::max(0.0, level - releaseStep);
        }
    }
}

void ApplyEcho(std::vector<float>& buffer, int rate, double delaySeconds, double feedback, double mix, bool loop) {
    const size_t n = buffer.size();
    const size_t d = size_t(std::llround(delaySeconds * rate));
    if (n == 0 || d == 0 || d >= n || mix <= 0) return;
    std::vector<float> echo(n, 0.f);
    // A looping sound gets a second pass so the echoes of its end sound at its start.
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            size_t j;
            if (i >= d)
                j = i - d;
            else if (pass > 0)
                j = i + n - d;
            else
                continue;
            echo[i] = float(buffer[j] + feedback * echo[j]);
        }
    for (size_t i = 0; i < n; ++i)
        buffer[i] += float(mix * echo[i]);
}

} // namespace ih
