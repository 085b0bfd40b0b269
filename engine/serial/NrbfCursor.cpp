/*
 * Decodes fixed-width numbers and length-prefixed strings from a byte span, moving one shared
 * offset forward as it goes. The numeric reads compare their width with the bytes left before they
 * assemble the value, so a failed read leaves both the offset and the caller's variable as they
 * were. ReadString has several steps that can fail, so it remembers where it began and rewinds to
 * that point on each failure.
 */
#include "engine/serial/NrbfCursor.h"

#include "engine/serial/NrbfUtf8.h"

#include <bit>

namespace ih {

// Makes no bounds check of its own: the caller must have made sure that size bytes remain, and
// size may not exceed 8. The bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300 whatever the byte
// order of the host.
std::uint64_t NrbfCursor::ReadLittleEndian(std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= static_cast<std::uint64_t>(bytes_[offset_ + i]) << (8 * i);
    offset_ += size;
    return value;
}

bool NrbfCursor::ReadU8(std::uint8_t& value) {
    if (remaining() < 1) return false;
    value = bytes_[offset_++];
    return true;
}

bool NrbfCursor::ReadI32(std::int32_t& value) {
    if (remaining() < 4) return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittleEndian(4)));
    return true;
}

bool NrbfCursor::ReadI64(std::int64_t& value) {
    if (remaining() < 8) return false;
    value = static_cast<std::int64_t>(ReadLittleEndian(8));
    return true;
}

bool NrbfCursor::ReadF32(float& value) {
    if (remaining() < 4) return false;
    value = std::bit_cast<float>(static_cast<std::uint32_t>(ReadLittleEndian(4)));
    return true;
}

bool NrbfCursor::ReadF64(double& value) {
    if (remaining() < 8) return false;
    value = std::bit_cast<double>(ReadLittleEndian(8));
    return true;
}

NrbfCursor::StringStatus NrbfCursor::ReadString(std::string& value) {
    const std::size_t start = offset_;
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        std::uint8_t byte = 0;
        if (!ReadU8(byte)) {
            offset_ = start;
            return StringStatus::Truncated;
        }
        // The fifth byte holds bits 28..30 only: a count past 2^31 - 1 or a sixth byte is not a length.
        if (i == 4 && byte > 0x07) {
            offset_ = start;
            return StringStatus::BadLength;
        }
        // Each byte adds seven bits, lowest group first, and a clear top bit ends the count: AC 02
        // gives 0x2C + (2 << 7) = 300.
        length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) break;
    }
    if (length > remaining()) {
        offset_ = start;
        return StringStatus::Truncated;
    }
    const auto* first = reinterpret_cast<const char*>(bytes_.data() + offset_);
    // Checked in place on the stream's own bytes, so value changes only once the whole string is
    // accepted.
    if (!IsValidUtf8(std::string_view(first, length))) {
        offset_ = start;
        return StringStatus::BadText;
    }
    value.assign(first, length);
    offset_ += length;
    return StringStatus::Ok;
}

std::string NrbfCursor::Describe(StringStatus status, std::string_view what) {
    switch (status) {
    case StringStatus::Ok:
        break;
    case StringStatus::Truncated:
        return std::string(what) + " runs past the end of the stream";
    case StringStatus::BadLength:
        return std::string(what) + " has a malformed length";
    case StringStatus::BadText:
        return std::string(what) + " is not UTF-8";
    }
    return std::string(what) + " is fine";
}

} // namespace ih
