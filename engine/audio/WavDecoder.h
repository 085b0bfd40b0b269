#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ih {

/// Reads RIFF/WAVE data: PCM 8, 16, 24 or 32-bit integers or 32-bit floats (plain or
/// WAVE_FORMAT_EXTENSIBLE), one or two channels, 1000..384000 Hz. Every size and offset is checked
/// against the data, so damaged files give an error, never a crash.
class WavDecoder {
public:
    /// Interleaved samples in -1..1. False with a one-line reason when the data is not usable.
    static bool Decode(const std::vector<uint8_t>& bytes, std::vector<float>& samples, int& sampleRate,
                       int& channels, std::string& error);
};

} // namespace ih
