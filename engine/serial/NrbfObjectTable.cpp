/*
 * Decodes string and primitive-array records into values and files each one under its object id.
 * Read follows the layout of the record, Claim reserves the id, and ReadElements checks element
 * type and length before ReadElementsOf decodes the elements. The result goes both to the caller
 * and into the table, where a later lookup by id finds it.
 */
#include "engine/serial/NrbfObjectTable.h"

#include "engine/serial/NrbfFormat.h"

namespace ih {

using nrbf::BinaryArrayType;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// The insertion both tests and reserves the id. It stays reserved even if the rest of its record
// then fails to decode.
bool NrbfObjectTable::Claim(std::int32_t id, std::string& error) {
    if (ids_.insert(id).second) return true;
    error = "object id " + std::to_string(id) + " is used twice";
    return false;
}

const NrbfValue* NrbfObjectTable::Find(std::int32_t id) const {
    auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : &found->second;
}

bool NrbfObjectTable::Read(NrbfCursor& in, std::uint8_t recordType, NrbfValue& value, std::string& error) {
    const std::string truncated = "stream ends early";
    std::int32_t id = 0, length = 0;
    std::uint8_t primitive = 0;
    // The id comes first in all the record layouts handled below, so it is read ahead of the
    // switch.
    if (!in.ReadI32(id)) return error = truncated, false;
    switch (static_cast<RecordType>(recordType)) {
    case RecordType::BinaryObjectString: {
        std::string text;
        if (const auto status = in.ReadString(text); status != NrbfCursor::StringStatus::Ok)
            return error = NrbfCursor::Describe(status, "string"), false;
        if (!Claim(id, error)) return false;
        value = std::move(text);
        break;
    }
    case RecordType::ArraySinglePrimitive:
        if (!in.ReadI32(length) || !in.ReadU8(primitive)) return error = truncated, false;
        // Claiming first refuses a repeated id before any elements are allocated.
        if (!Claim(id, error) || !ReadElements(in, length, primitive, value, error)) return false;
        break;
    case RecordType::BinaryArray: {
        // Accepted in its one-dimensional, zero-based form over a primitive type: the same object as above.
        std::uint8_t shape = 0, itemType = 0;
        std::int32_t rank = 0;
        if (!in.ReadU8(shape) || !in.ReadI32(rank)) return error = truncated, false;
        // Rank 1 means that exactly one length follows, and the Single shape has no lower bounds
        // after it, so the fields below can be read straight on.
        if (shape != static_cast<std::uint8_t>(BinaryArrayType::Single) || rank != 1)
            return error = "only one-dimensional zero-based arrays are supported", false;
        if (!in.ReadI32(length) || !in.ReadU8(itemType)) return error = truncated, false;
        if (itemType != static_cast<std::uint8_t>(BinaryType::Primitive))
            return error = "only arrays of primitives are supported", false;
        if (!in.ReadU8(primitive)) return error = truncated, false;
        if (!Claim(id, error) || !ReadElements(in, length, primitive, value, error)) return false;
        break;
    }
    default:
        return error = "not a string or array record", false;
    }
    // Stores a copy, because the caller's value must stay filled. Claim has already refused
    // repeated ids, so this emplace always inserts.
    objects_.emplace(id, value);
    return true;
}

bool NrbfObjectTable::ReadElements(NrbfCursor& in, std::int32_t length, std::uint8_t primitive,
                                   NrbfValue& value, std::string& error) {
    auto kind = nrbf::KindOfPrimitive(primitive, true);
    if (!kind)
        return error = "array of primitive type " + std::to_string(primitive) + " is not supported", false;
    // Must precede the cast to size_t below, which would turn -1 into a huge count.
    if (length < 0) return error = "negative array length", false;
    const std::size_t size = nrbf::PrimitiveSize(static_cast<PrimitiveType>(primitive));
    // Dividing the bytes left avoids the overflow that multiplying the length could bring. With 10
    // bytes left and 4-byte elements, 10 / 4 = 2, so a length of 2 passes and 3 fails. The test
    // also comes before the allocation, so a length field cannot ask for more elements than the
    // stream could hold.
    if (static_cast<std::size_t>(length) > in.remaining() / size)
        return error = "array of " + std::to_string(length) + " elements runs past the end of the stream",
               false;
    const auto count = static_cast<std::size_t>(length);
    switch (*kind) {
    case NrbfKind::BooleanArray:
        return ReadElementsOf<bool>(in, count, value, error);
    case NrbfKind::Int32Array:
        return ReadElementsOf<std::int32_t>(in, count, value, error);
    case NrbfKind::Int64Array:
        return ReadElementsOf<std::int64_t>(in, count, value, error);
    case NrbfKind::SingleArray:
        return ReadElementsOf<float>(in, count, value, error);
    // KindOfPrimitive yields only array kinds when asked for an array, so what is left here is
    // DoubleArray.
    default:
        return ReadElementsOf<double>(in, count, value, error);
    }
}

template <class T>
bool NrbfObjectTable::ReadElementsOf(NrbfCursor& in, std::size_t length, NrbfValue& value,
                                     std::string& error) {
    // Filled separately and moved into value at the end, so a bad boolean byte leaves value
    // unchanged.
    std::vector<T> elements(length);
    for (std::size_t i = 0; i < length; ++i) {
        // The length was checked against the bytes left, so these reads cannot run out.
        if constexpr (std::is_same_v<T, bool>) {
            std::uint8_t byte = 0;
            in.ReadU8(byte);
            if (byte > 1) return error = "boolean array holds byte " + std::to_string(byte), false;
            elements[i] = byte == 1;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            in.ReadI32(elements[i]);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            in.ReadI64(elements[i]);
        } else if constexpr (std::is_same_v<T, float>) {
            in.ReadF32(elements[i]);
        } else {
            in.ReadF64(elements[i]);
        }
    }
    value = std::move(elements);
    return true;
}

} // namespace ih
