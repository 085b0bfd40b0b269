#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ih {

/// Little-endian reads over a byte span that never pass its end. Every read reports false, and consumes
/// nothing, when the bytes it needs are not there.
class NrbfCursor {
public:
    explicit NrbfCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    /// Bytes consumed so far, 0 .. size.
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }
    bool atEnd() const { return offset_ == bytes_.size(); }

    bool ReadU8(std::uint8_t& value);
    bool ReadI32(std::int32_t& value);
    bool ReadI64(std::int64_t& value);
    bool ReadF32(float& value);
    bool ReadF64(double& value);

    enum class StringStatus { Ok, Truncated, BadLength, BadText };
    /// A string with a 7-bit variable-length byte count (1-5 bytes, at most 2^31 - 1) followed by that many
    /// bytes of UTF-8. The count is checked against the bytes left before anything is allocated.
    StringStatus ReadString(std::string& value);
    /// "<what> runs past the end of the stream" and the like, for a failed ReadString.
    static std::string Describe(StringStatus status, std::string_view what);

private:
    std::uint64_t ReadLittleEndian(std::size_t size);

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

} // namespace ih
