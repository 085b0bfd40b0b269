#pragma once
#include "engine/serial/NrbfObject.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Numeric codes of the binary object stream format (record kinds, member kinds and primitive kinds), as the
// published format description numbers them. Shared by the writer and the reader only.
namespace ih::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// The header's version fields; the format defines no other.
inline constexpr std::int32_t kMajorVersion = 1;
inline constexpr std::int32_t kMinorVersion = 0;
/// Header id written when the stream carries no remoting headers.
inline constexpr std::int32_t kNoHeaders = -1;

/// The primitive code of a scalar or array kind (Boolean for Boolean and Boolean[], ...); nullopt for String.
inline std::optional<PrimitiveType> PrimitiveOf(NrbfKind kind) {
    switch (kind) {
    case NrbfKind::Boolean:
    case NrbfKind::BooleanArray:
        return PrimitiveType::Boolean;
    case NrbfKind::Int32:
    case NrbfKind::Int32Array:
        return PrimitiveType::Int32;
    case NrbfKind::Int64:
    case NrbfKind::Int64Array:
        return PrimitiveType::Int64;
    case NrbfKind::Single:
    case NrbfKind::SingleArray:
        return PrimitiveType::Single;
    case NrbfKind::Double:
    case NrbfKind::DoubleArray:
        return PrimitiveType::Double;
    default:
        return std::nullopt;
    }
}

/// The kind that a primitive code is kept as, scalar or array; nullopt for the primitive kinds we do not
/// keep.
inline std::optional<NrbfKind> KindOfPrimitive(std::uint8_t code, bool array) {
    switch (static_cast<PrimitiveType>(code)) {
    case PrimitiveType::Boolean:
        return array ? NrbfKind::BooleanArray : NrbfKind::Boolean;
    case PrimitiveType::Int32:
        return array ? NrbfKind::Int32Array : NrbfKind::Int32;
    case PrimitiveType::Int64:
        return array ? NrbfKind::Int64Array : NrbfKind::Int64;
    case PrimitiveType::Single:
        return array ? NrbfKind::SingleArray : NrbfKind::Single;
    case PrimitiveType::Double:
        return array ? NrbfKind::DoubleArray : NrbfKind::Double;
    default:
        return std::nullopt;
    }
}

/// Bytes one value of a kept primitive takes in the stream.
inline std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return 1;
    case PrimitiveType::Int32:
    case PrimitiveType::Single:
        return 4;
    default:
        return 8;
    }
}

/// A record kind as error texts name it.
inline std::string RecordName(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
    case RecordType::SerializedStreamHeader:
        return "stream header";
    case RecordType::ClassWithId:
        return "class-with-id";
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
        return "untyped class";
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
        return "class";
    case RecordType::BinaryObjectString:
        return "string";
    case RecordType::BinaryArray:
        return "array";
    case RecordType::MemberPrimitiveTyped:
        return "typed primitive";
    case RecordType::MemberReference:
        return "member reference";
    case RecordType::ObjectNull:
        return "null";
    case RecordType::MessageEnd:
        return "message end";
    case RecordType::BinaryLibrary:
        return "library";
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple:
        return "multiple-null";
    case RecordType::ArraySinglePrimitive:
        return "primitive array";
    case RecordType::ArraySingleObject:
        return "object array";
    case RecordType::ArraySingleString:
        return "string array";
    case RecordType::MethodCall:
        return "method call";
    case RecordType::MethodReturn:
        return "method return";
    }
    return "unknown (" + std::to_string(type) + ")";
}

} // namespace ih::nrbf
