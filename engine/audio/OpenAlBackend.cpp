/*
 * Plays voices on a fixed pool of sources, all in the one context that Open makes current. A clip
 * becomes a device buffer; Play ties that buffer to a free source and returns the source's index,
 * which Update, SetPaused and Stop then take. m_busy marks the slots in use. A sound that ends by
 * itself keeps its slot until Stop or DestroyBuffer clears the mark.
 */
#include "engine/audio/OpenAlBackend.h"

#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace ih {

namespace {
ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}
} // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio device";
        return nullptr;
    }
    // OpenAL Soft's own output limiter catches what the effects limiter's estimate misses.
    const bool limiter = alcIsExtensionPresent(device, "ALC_SOFT_output_limiter");
    // The list is key, value, then a closing 0. It is passed only when the extension is there.
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    ALCcontext* context = alcCreateContext(device, limiter ? attributes : nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the audio device refused a context";
        return nullptr;
    }
    // From here the object owns the device and context, so a later early return frees both through
    // the destructor.
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->m_device = device;
    b->m_context = context;
    b->m_sources.resize(kSources);
    alGenSources(kSources, b->m_sources.data());
    if (alGetError() != AL_NO_ERROR) {
        error = "the audio device has no sources";
        // No sources were made, so the list is emptied to keep the destructor from stopping and
        // deleting names that do not exist.
        b->m_sources.clear();
        return nullptr;
    }
    b->m_busy.assign(kSources, false);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return b;
}

// The order matters: sources go while their context is still current, then the context is released
// and destroyed, and the device closes last.
OpenAlBackend::~OpenAlBackend() {
    if (!m_sources.empty()) {
        for (ALuint s : m_sources)
            alSourceStop(s);
        alDeleteSources(ALsizei(m_sources.size()), m_sources.data());
    }
    alcMakeContextCurrent(nullptr);
    if (m_context) alcDestroyContext(Ctx(m_context));
    if (m_device) alcCloseDevice(Dev(m_device));
}

// Returns 0 for an empty clip or when OpenAL reports an error, after deleting the half-made
// buffer.
uint32_t OpenAlBackend::CreateBuffer(const AudioClip& clip) {
    if (clip.samples().empty()) return 0;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples().data(),
                 ALsizei(clip.samples().size() * sizeof(int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void OpenAlBackend::DestroyBuffer(uint32_t buffer) {
    // A source still holding the buffer would keep it alive; detach it first.
    for (size_t i = 0; i < m_sources.size(); ++i) {
        ALint b = 0;
        alGetSourcei(m_sources[i], AL_BUFFER, &b);
        if (ALuint(b) == buffer) {
            alSourceStop(m_sources[i]);
            alSourcei(m_sources[i], AL_BUFFER, 0);
            m_busy[i] = false;
        }
    }
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
}

// Takes the first slot not marked busy, or returns -1 when all are taken.
int OpenAlBackend::Play(uint32_t buffer, const VoiceParams& p) {
    for (size_t i = 0; i < m_sources.size(); ++i) {
        if (m_busy[i]) continue;
        ALuint s = m_sources[i];
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, ALint(buffer));
        m_busy[i] = true;
        // Set before the start, so the voice does not begin with the gain, pitch or position of
        // the slot's previous sound.
        Update(int(i), p);
        alSourcePlay(s);
        return int(i);
    }
    return -1;
}

void OpenAlBackend::Update(int voice, const VoiceParams& p) {
    if (voice < 0 || size_t(voice) >= m_sources.size()) return;
    ALuint s = m_sources[size_t(voice)];
    alSourcef(s, AL_GAIN, p.gain);
    alSourcef(s, AL_PITCH, p.pitch);
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSourcei(s, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    if (p.spatial) {
        alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance);
        alSourcef(s, AL_MAX_DISTANCE, p.maxDistance);
    } else {
        // Relative to the listener, the origin is the listener's own place, so the sound is
        // neither panned nor weakened by distance.
        alSource3f(s, AL_POSITION, 0, 0, 0);
    }
}

void OpenAlBackend::Stop(int voice) {
    if (voice < 0 || size_t(voice) >= m_sources.size()) return;
    alSourceStop(m_sources[size_t(voice)]);
    m_busy[size_t(voice)] = false;
}

// Checks the real state first: playing a source that has already finished would start it again
// from the beginning, so only a paused one is resumed.
void OpenAlBackend::SetPaused(int voice, bool paused) {
    if (voice < 0 || size_t(voice) >= m_sources.size() || !m_busy[size_t(voice)]) return;
    ALuint s = m_sources[size_t(voice)];
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(s);
    if (!paused && state == AL_PAUSED) alSourcePlay(s);
}

void OpenAlBackend::SetListener(const Vec3& position, const Quat& rotation, float gain) {
    Vec3 f = rotation * Vec3(0, 0, 1), u = rotation * Vec3(0, 1, 0);
    // OpenAL wants the forward vector followed by the up vector, both mirrored in z like the
    // positions.
    ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, gain);
}

} // namespace ih
