/*
 * Turns a clip name into 16-bit samples and keeps the result. Load looks in the cache, then among
 * the clips being rendered in the background, and only then reads the disk itself; Prefetch fills
 * that second place ahead of time. Recipes and WAV files both become float samples first and meet
 * in FromFloats, which makes the clip. The two maps have no lock, so Load, Prefetch and ClearCache
 * must stay on one thread, while FromDisk may run on workers.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/AssetReader.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <future>
#include <fstream>
#include <iterator>
#include <map>

namespace ih {

namespace {
// A null value stands for a clip that failed to load. std::less<> lets a string_view be looked up
// without making a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> c;
    return c;
}

// Clip names become file names; anything that could leave the audio folder is refused.
bool SafeName(std::string_view n) {
    if (n.empty() || n.size() > 128) return false;
    // isalnum is undefined for a negative char, hence the cast.
    for (char c : n)
        if (!(std::isalnum(uint8_t(c)) || c == '_' || c == '-' || c == ' ' || c == '.')) return false;
    // Single dots may stay, so "v1.2" passes and "a..b" does not.
    return n.find("..") == std::string_view::npos;
}
} // namespace

AudioClip::~AudioClip() {
    if (backendBuffer) AudioSystem::ReleaseClipBuffer(*this);
}


namespace {
struct Loaded {
    std::shared_ptr<AudioClip> clip;
    std::string error;
};

// Reads and renders one clip; touches nothing shared, so a worker thread may run it.
Loaded FromDisk(const std::string& key, const std::string& root) {
    Loaded out;
    if (!SafeName(key)) {
        out.error = "not a clip name";
        return out;
    }
    std::filesystem::path dir = std::filesystem::path(root) / "audio";
    std::string recipe = (dir / (key + ".json")).string(), wav = (dir / (key + ".wav")).string();
    std::error_code ec;
    // A recipe hides a WAV of the same name, even when the recipe turns out to be broken.
    if (std::filesystem::exists(recipe, ec)) {
        std::string readError;
        auto doc = AssetDatabase::ReadJson(recipe, &readError);
        if (!doc)
            out.error = readError.empty() ? "cannot read " + recipe : readError;
        else if (!(out.clip = AudioClip::FromRecipe(key, *doc, out.error)))
            out.error = recipe + ": " + out.error;
    } else if (std::filesystem::exists(wav, ec)) {
        if (!(out.clip = AudioClip::FromWavFile(key, wav, out.error))) out.error = wav + ": " + out.error;
    } else {
        out.error = "no " + recipe + " or " + wav;
    }
    return out;
}

// A prefetched clip stays here until Load collects it or ClearCache drops it.
std::map<std::string, std::future<Loaded>, std::less<>>& Pending() {
    static std::map<std::string, std::future<Loaded>, std::less<>> p;
    return p;
}
} // namespace

void AudioClip::ClearCache() {
    Pending().clear(); // a future's destructor waits for its worker
    Cache().clear();
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string key(name);
    Loaded loaded;
    if (auto p = Pending().find(name); p != Pending().end()) {
        loaded = p->second.get(); // waits for the worker if it is still rendering
        // get() leaves the future empty, so the entry has to go; from here on the cache answers
        // for this name.
        Pending().erase(p);
    } else {
        loaded = FromDisk(key, AssetDatabase::root());
    }
    if (!loaded.clip) Debug::LogError("Audio: clip \"" + key + "\" not loaded: " + loaded.error);
    cache.emplace(key, loaded.clip); // a broken clip is reported once, not on every play
    return loaded.clip;
}

void AudioClip::Prefetch(std::string_view name) {
    if (Cache().count(name) || Pending().count(name)) return;
    std::string key(name);
    // launch::async forces a thread, where a deferred task would leave the work to the later Load.
    // The arguments are copied, so the worker does not depend on this function's key.
    Pending().emplace(key, std::async(std::launch::async, FromDisk, key, AssetDatabase::root()));
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, int sampleRate, int channels,
                                                 const std::vector<float>& samples) {
    std::shared_ptr<AudioClip> c(new AudioClip());
    c->m_name = std::move(name);
    c->m_rate = std::max(1, sampleRate);
    c->m_channels = std::clamp(channels, 1, 2);
    // Drops an incomplete last frame: 5 stereo samples become 4.
    c->m_samples.resize(samples.size() - samples.size() % size_t(c->m_channels));
    for (size_t i = 0; i < c->m_samples.size(); ++i) {
        // NaN and infinity become silence; clamp alone would let NaN through to lround.
        float v = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.f, 1.f) : 0.f;
        // Full scale is 32767 on both sides, so -1 gives -32767; 0.5 gives 16383.5, rounded to
        // 16384.
        c->m_samples[i] = int16_t(std::lround(v * 32767.f));
        c->m_peak = std::max(c->m_peak, std::fabs(v));
    }
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromRecipe(std::string name, const nlohmann::json& recipe,
                                                 std::string& error) {
    std::vector<float> samples;
    int rate = 0;
    if (!SoundSynth::Render(recipe, samples, rate, error)) return nullptr;
    return FromFloats(std::move(name), rate, 1, samples);
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(std::string name, const std::string& path,
                                                  std::string& error) {
    std::string data;
    if (!AssetReader::Read(path, data)) {
        error = "cannot read the file";
        return nullptr;
    }
    const std::vector<uint8_t> bytes(data.begin(), data.end());
    return FromWavBytes(std::move(name), bytes, error);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name, const std::vector<uint8_t>& bytes,
                                                   std::string& error) {
    std::vector<float> samples;
    int rate = 0, channels = 0;
    if (!WavDecoder::Decode(bytes, samples, rate, channels, error)) return nullptr;
    return FromFloats(std::move(name), rate, channels, samples);
}

} // namespace ih
