/*
 * Encodes one object as a complete stream appended to a byte vector. WriteNrbf has Check refuse
 * whatever cannot be encoded before a byte is written, so the writing below has no error path of
 * its own. Encoder then appends the fields in stream order. Ids come from a single counter, so the
 * order in which members are visited decides them, and arrays are queued on the way to be written
 * once the class record is finished.
 */
#include "engine/serial/NrbfWriter.h"

#include "engine/serial/NrbfFormat.h"
#include "engine/serial/NrbfUtf8.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string_view>

namespace ih {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Tells vector alternatives from std::string, which has size() too but is written inline.
template <class T> constexpr bool kIsArray = false;
template <class T> constexpr bool kIsArray<std::vector<T>> = true;

// Counts are stored as signed 32-bit numbers; a larger size would change value in the casts below.
constexpr std::size_t kMaxCount = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

class Encoder {
public:
    explicit Encoder(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t value) { out_.push_back(value); }
    void Record(RecordType type) { U8(static_cast<std::uint8_t>(type)); }
    void Binary(BinaryType type) { U8(static_cast<std::uint8_t>(type)); }
    void Primitive(PrimitiveType type) { U8(static_cast<std::uint8_t>(type)); }
    void I32(std::int32_t value) { LittleEndian(static_cast<std::uint32_t>(value), 4); }
    void I64(std::int64_t value) { LittleEndian(static_cast<std::uint64_t>(value), 8); }
    void F32(float value) { LittleEndian(std::bit_cast<std::uint32_t>(value), 4); }
    void F64(double value) { LittleEndian(std::bit_cast<std::uint64_t>(value), 8); }

    // The length in bytes goes first, seven bits at a time with the lowest group leading, and the
    // high bit set while more follow. A 300-byte text starts with AC 02: 300 | 0x80 keeps AC in
    // its low byte, and 300 >> 7 is 2. Empty text is a single 0.
    void String(std::string_view text) {
        std::size_t length = text.size();
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        out_.insert(out_.end(), text.begin(), text.end());
    }

    // The element type picks the Scalar overload, and with it the width of each element.
    template <class T> void Elements(const std::vector<T>& values) {
        for (const T& value : values)
            Scalar(value);
    }

    void Scalar(bool value) { U8(value ? 1 : 0); }
    void Scalar(std::int32_t value) { I32(value); }
    void Scalar(std::int64_t value) { I64(value); }
    void Scalar(float value) { F32(value); }
    void Scalar(double value) { F64(value); }

private:
    // Shifting makes the byte order independent of the host. 0x0102 with size 4 gives 02 01 00 00.
    void LittleEndian(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t>& out_;
};

// Returns the first problem found, or nullopt when the object can be written.
std::optional<NrbfError> Check(const NrbfObject& object) {
    auto fail = [](std::string text) { return std::optional<NrbfError>(NrbfError{std::move(text)}); };
    if (object.className.empty()) return fail("class name is empty");
    if (!IsValidUtf8(object.className) || !IsValidUtf8(object.libraryName))
        return fail("class or library name is not UTF-8");
    if (object.members.size() > kMaxCount) return fail("too many members");
    // Views into the members' own names, valid because the object does not change during the
    // check.
    std::vector<std::string_view> names;
    for (const NrbfMember& member : object.members) {
        if (member.name.empty()) return fail("a member name is empty");
        if (!IsValidUtf8(member.name)) return fail("member name is not UTF-8");
        names.push_back(member.name);
        const NrbfKind kind = DeclaredKind(member.value);
        // A primitive is written as bare bytes, with no record byte that could say null.
        if (!IsReferenceKind(kind) && std::holds_alternative<NrbfNull>(member.value))
            return fail("member '" + member.name + "' is a null of a kind that cannot be null");
        if (const auto* text = std::get_if<std::string>(&member.value); text && !IsValidUtf8(*text))
            return fail("member '" + member.name + "' is not UTF-8");
        const bool tooLong = std::visit(
            [](const auto& value) {
                // Covers strings and arrays alike; alternatives without size() cannot be too long.
                if constexpr (requires { value.size(); }) return value.size() > kMaxCount;
                return false;
            },
            member.value);
        if (tooLong) return fail("member '" + member.name + "' is too long");
    }
    // Sorting brings equal names together, so comparing neighbours is enough: b, a, b becomes a,
    // b, b.
    std::sort(names.begin(), names.end());
    if (auto repeated = std::adjacent_find(names.begin(), names.end()); repeated != names.end())
        return fail("member name '" + std::string(*repeated) + "' is used twice");
    return std::nullopt;
}

} // namespace

std::optional<NrbfError> WriteNrbf(const NrbfObject& object, std::vector<std::uint8_t>& out) {
    if (auto error = Check(object)) return error;

    Encoder put(out);
    constexpr std::int32_t kRootId = 1;
    put.Record(RecordType::SerializedStreamHeader);
    put.I32(kRootId);
    put.I32(nrbf::kNoHeaders);
    put.I32(nrbf::kMajorVersion);
    put.I32(nrbf::kMinorVersion);

    // Without a library record nothing takes id 2, so the first string or array gets it.
    std::int32_t nextId = kRootId + 1;
    const bool systemClass = object.libraryName.empty();
    const std::int32_t libraryId = systemClass ? 0 : nextId++;
    if (!systemClass) {
        put.Record(RecordType::BinaryLibrary);
        put.I32(libraryId);
        put.String(object.libraryName);
    }

    put.Record(systemClass ? RecordType::SystemClassWithMembersAndTypes
                           : RecordType::ClassWithMembersAndTypes);
    put.I32(kRootId);
    put.String(object.className);
    put.I32(static_cast<std::int32_t>(object.members.size()));
    for (const NrbfMember& member : object.members)
        put.String(member.name);
    // The type tags of all members come before the first primitive code, hence two loops. A kind
    // for which PrimitiveOf yields nothing adds no code in the second.
    for (const NrbfMember& member : object.members) {
        const NrbfKind kind = DeclaredKind(member.value);
        put.Binary(kind == NrbfKind::String ? BinaryType::String
                   : IsReferenceKind(kind)  ? BinaryType::PrimitiveArray
                                            : BinaryType::Primitive);
    }
    for (const NrbfMember& member : object.members)
        if (auto primitive = nrbf::PrimitiveOf(DeclaredKind(member.value))) put.Primitive(*primitive);
    // Only the class record with a library has this field; in the other it would be read as the
    // start of the member values.
    if (!systemClass) put.I32(libraryId);

    // Strings go inline where their member stands; arrays are referenced here and follow the class record in
    // the order of their references, each with the id its reference named.
    struct PendingArray {
        std::int32_t id;
        // Points into object.members, which stays unchanged until the arrays are written.
        const NrbfValue* value;
    };
    std::vector<PendingArray> arrays;
    for (const NrbfMember& member : object.members) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // A null takes no id: with a library, the members string, null, array get 3, none
                // and 4.
                if constexpr (std::is_same_v<T, NrbfNull>) {
                    put.Record(RecordType::ObjectNull);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    put.Record(RecordType::BinaryObjectString);
                    put.I32(nextId++);
                    put.String(value);
                } else if constexpr (kIsArray<T>) {
                    put.Record(RecordType::MemberReference);
                    // The reference and the queued entry must carry the same id, so the counter
                    // moves only after both have used it.
                    put.I32(nextId);
                    arrays.push_back({nextId++, &member.value});
                } else {
                    // No record byte here: the type codes above already tell a reader how many
                    // bytes to take.
                    put.Scalar(value);
                }
            },
            member.value);
    }
    for (const PendingArray& array : arrays) {
        std::visit(
            [&](const auto& value) {
                // Only arrays are queued, but the visitor has to compile for the other
                // alternatives too.
                if constexpr (kIsArray<std::decay_t<decltype(value)>>) {
                    put.Record(RecordType::ArraySinglePrimitive);
                    put.I32(array.id);
                    put.I32(static_cast<std::int32_t>(value.size()));
                    // Dereferenced unchecked, so PrimitiveOf must know an element type for every
                    // array kind.
                    put.Primitive(*nrbf::PrimitiveOf(DeclaredKind(*array.value)));
                    put.Elements(value);
                }
            },
            *array.value);
    }
    put.Record(RecordType::MessageEnd);
    return std::nullopt;
}

} // namespace ih
