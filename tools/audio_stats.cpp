// `audiostats`: renders the sound recipes of assets/audio and prints what an ear would check:
// length, peak and RMS level, samples at full scale, the jump across a loop's seam and the render
// time. With --wav DIR it also writes each clip as a 16-bit WAV file to listen to.
#include "engine/audio/AudioClip.h"
#include "engine/core/AssetDatabase.h"
#include "tools/ToolRegistry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ih {
namespace {

// Converts a linear level, where 1.0 is full scale, to decibels: 0.5 gives about -6.0. The
// logarithm of zero is minus infinity, so silence prints as -120 instead.
double Db(double x) {
    return x > 0 ? 20 * std::log10(x) : -120;
}

// Writes the lowest byte first whatever the host's byte order, because the numbers in a RIFF
// header are little-endian.
void Put32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        f.put(char((v >> (8 * i)) & 0xff));
}

bool WriteWav(const AudioClip& clip, const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t bytes = uint32_t(clip.samples().size() * 2);
    const uint32_t rate = uint32_t(clip.frequency()), ch = uint32_t(clip.channels());
    f.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // with its header, 8 for the data chunk's header, then the samples, so 36 + bytes.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    // Two 16-bit fields go out in one call: the PCM format code 1 in the low half and the channel
    // count in the high half. Stereo gives 0x00020001, written as 01 00 02 00.
    Put32(f, 1 | (ch << 16));
    Put32(f, rate);
    Put32(f, rate * ch * 2);
    // Again two 16-bit fields: the bytes of one frame over all channels, then 16 bits per sample.
    // Mono has 2 in the low half, stereo 4.
    Put32(f, (ch * 2) | (16u << 16));
    f.write("data", 4);
    Put32(f, bytes);
    for (int16_t s : clip.samples()) {
        f.put(char(s & 0xff));
        f.put(char((s >> 8) & 0xff));
    }
    return bool(f);
}

// Takes the names by value because it fills and sorts its own list. A clip that fails to load or
// to be written is counted and the rest still run; one failure is enough for exit code 1.
int Run(std::vector<std::string> names, const std::string& wavDir) {
    if (names.empty())
        for (const auto& entry : std::filesystem::directory_iterator(AssetDatabase::root() + "/audio"))
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory iteration has no fixed order, so sorting keeps the table the same from run to run.
    std::sort(names.begin(), names.end());
    if (!wavDir.empty()) std::filesystem::create_directories(wavDir);
    std::printf("%-22s %8s %8s %8s %7s %9s %8s\n", "clip", "seconds", "peak dB", "rms dB", "fullsc", "seam", "ms");
    int failures = 0;
    for (const std::string& name : names) {
        // The time covers the whole AudioClip::Load call and stops before the sample loop, so
        // measuring the levels does not add to it.
        auto t0 = std::chrono::steady_clock::now();
        auto clip = AudioClip::Load(name);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!clip) {
            failures++;
            continue;
        }
        double peak = 0, sum = 0;
        size_t full = 0;
        const auto& s = clip->samples();
        for (int16_t v : s) {
            double x = std::fabs(v / 32768.0);
            peak = std::max(peak, x);
            sum += x * x;
            // The comparison adds 0 or 1. The threshold lies at 0.999 * 32768 = 32735.2, so
            // samples of magnitude 32736 and up count as full scale.
            full += x >= 0.999;
        }
        // A clip without samples would divide by zero here; it gets 0, which Db prints as -120.
        double rms = s.empty() ? 0 : std::sqrt(sum / double(s.size()));
        // The subtraction is done in int, so two 16-bit extremes cannot overflow. A last sample of
        // 8192 against a first of -8192 gives 0.5.
        double seam = s.size() > 1 ? std::fabs(s.back() - s.front()) / 32768.0 : 0;
        std::printf("%-22s %8.2f %8.1f %8.1f %7zu %9.4f %8.0f\n", name.c_str(), clip->length(), Db(peak), Db(rms),
                    full, seam, ms);
        if (!wavDir.empty() && !WriteWav(*clip, wavDir + "/" + name + ".wav")) failures++;
    }
    return failures ? 1 : 0;
}

[[maybe_unused]] const bool kAudioStats = tools::RegisterTool(
    {"audiostats", "render the sound recipes and print their length, levels and loop seams",
     [](CLI::App& sub) {
         // The parser writes into these objects after this setup function has returned, so they
         // live on the heap and the returned function shares their ownership.
         auto names = std::make_shared<std::vector<std::string>>();
         auto wav = std::make_shared<std::string>();
         sub.add_option("--clip", *names, "clip name(s) (default: every recipe in assets/audio)");
         sub.add_option("--wav", *wav, "also write each clip as a WAV file into this folder");
         return std::function<int()>([names, wav] { return Run(*names, *wav); });
     }});

} // namespace
} // namespace ih
