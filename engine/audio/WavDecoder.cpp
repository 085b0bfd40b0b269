/*
 * Turns a WAV file held in memory into interleaved float samples. Decode first walks the chunk
 * list, noting only the format fields and where the sample bytes lie, then checks what it found
 * and converts. Because conversion waits for the end of the walk, the format and data chunks may
 * come in either order. The samples, rate and channel count are written only after the last check,
 * so a failed call changes nothing but the error text.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>

namespace ih {

namespace {
// Assembles the value lowest byte first, so neither the host's byte order nor the alignment of p
// matters. The caller must know that four bytes are there.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
constexpr size_t kMaxSamples = size_t(384000) * 2 * 600; // ten minutes of stereo at the highest rate
} // namespace

bool WavDecoder::Decode(const std::vector<uint8_t>& bytes, std::vector<float>& samples, int& sampleRate,
                        int& channels, std::string& error) {
    const uint8_t* d = bytes.data();
    size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    uint16_t format = 0, ch = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Requiring room for the 8-byte chunk header also keeps n - body from wrapping below zero.
    // Chunks with other names are stepped over by their size.
    for (size_t at = 12; at + 8 <= n;) {
        uint32_t size = U32(d + at + 4);
        size_t body = at + 8;
        size_t avail = n - body;
        if (std::memcmp(d + at, "fmt ", 4) == 0) {
            if (size < 16 || size > avail) {
                error = "damaged format chunk";
                return false;
            }
            format = U16(d + body);
            ch = U16(d + body + 2);
            rate = U32(d + body + 4);
            bits = U16(d + body + 14);
            if (format == kExtensible) {
                if (size < 26) {
                    error = "damaged extensible format chunk";
                    return false;
                }
                format = U16(d + body + 24); // first two bytes of the sub-format GUID
            }
        } else if (std::memcmp(d + at, "data", 4) == 0) {
            data = d + body;
            dataSize = size > avail ? avail : size; // a cut-off file keeps what arrived
        }
        // A chunk that claims more than is left must be the last one; going on would put the
        // offset past the buffer.
        if (size > avail) break;
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!ch) {
        error = "no format chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    if (ch < 1 || ch > 2) {
        error = std::to_string(ch) + " channels (1 or 2 are supported)";
        return false;
    }
    if (rate < 1000 || rate > 384000) {
        error = "sample rate " + std::to_string(rate) + " Hz out of range";
        return false;
    }
    bool isFloat = format == kFloat && bits == 32;
    bool isPcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isPcm) {
        error =
            "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return false;
    }
    size_t bytesPer = bits / 8;
    // The width was checked above, so bytesPer is 1 to 4. Spare bytes and an incomplete last frame
    // are dropped: 11 bytes of 16-bit stereo give 5 samples, cut to 4.
    size_t count = dataSize / bytesPer;
    count -= count % ch;
    if (count > kMaxSamples) {
        error = "longer than ten minutes";
        return false;
    }
    samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPer;
        float v = 0;
        if (isFloat) {
            uint32_t u = U32(p);
            std::memcpy(&v, &u, 4);
            if (!(v == v)) v = 0; // NaN
        } else if (bits == 8) {
            v = (float(p[0]) - 128.f) / 128.f; // 8-bit WAV is unsigned
        } else if (bits == 16) {
            v = float(int16_t(U16(p))) / 32768.f;
        } else if (bits == 24) {
            // The three bytes go to the top of the word so that the shift back down copies the
            // sign: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
            int32_t s = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            v = float(s) / 8388608.f;
        } else {
            v = float(double(int32_t(U32(p))) / 2147483648.0);
        }
        samples[i] = v;
    }
    sampleRate = int(rate);
    channels = ch;
    return true;
}

} // namespace ih
