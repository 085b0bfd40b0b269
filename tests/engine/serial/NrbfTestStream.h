#pragma once
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace ih::test {

/// Byte-by-byte assembly of streams in tests, independent of the writer under test: little-endian integers
/// and IEEE floats, and strings with their 7-bit variable-length byte count.
class NrbfTestStream {
public:
    NrbfTestStream& U8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    NrbfTestStream& Bytes(std::initializer_list<std::uint8_t> values) {
        bytes_.insert(bytes_.end(), values);
        return *this;
    }
    NrbfTestStream& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
    NrbfTestStream& I64(std::int64_t v) { return Le(static_cast<std::uint64_t>(v), 8); }
    NrbfTestStream& F32(float v) { return Le(std::bit_cast<std::uint32_t>(v), 4); }
    NrbfTestStream& F64(double v) { return Le(std::bit_cast<std::uint64_t>(v), 8); }
    /// Bytes of the text with no length prefix.
    NrbfTestStream& Raw(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    /// Length prefix, then the UTF-8 bytes as given.
    NrbfTestStream& Str(std::string_view text) {
        std::uint64_t n = text.size();
        do {
            std::uint8_t low = n & 0x7F;
            n >>= 7;
            U8(n ? (low | 0x80) : low);
        } while (n);
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::span<const std::uint8_t> span() const { return bytes_; }

private:
    NrbfTestStream& Le(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }

    std::vector<std::uint8_t> bytes_;
};

} // namespace ih::test
