/*
 * Parses a binary object stream that holds a single class object and returns that object with its
 * members filled in. Run first lets ReadStream walk the records in order, then Resolve replaces
 * member references with the values they point to, so a referenced object may stand before or
 * after the class. Strings and arrays, whether at top level or inside a member, all go into one
 * object table that Resolve searches. The first failure stops the parse and becomes the returned
 * error.
 */
#include "engine/serial/NrbfReader.h"

#include "engine/serial/NrbfCursor.h"
#include "engine/serial/NrbfFormat.h"
#include "engine/serial/NrbfObjectTable.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace ih {
namespace {

using nrbf::BinaryType;
using nrbf::RecordType;

/// A member whose value is a reference to an object that may come later in the stream.
struct Reference {
    // Index into object_.members. That member holds a null of its declared kind until Resolve
    // fills it.
    std::size_t member;
    std::int32_t id;
};

// Carries the state of one parse and is good for a single Run, which moves object_ out and leaves
// the cursor where parsing ended.
class Reader {
public:
    /// With `salvage`, a whole object whose stream goes wrong only after it is accepted and `*salvage`
    /// says what was wrong.
    Reader(std::span<const std::uint8_t> bytes, std::string* salvage) : in_(bytes), salvage_(salvage) {}

    NrbfResult<NrbfObject> Run() {
        if (!ReadStream() || !Resolve()) return NrbfError{error_};
        return std::move(object_);
    }

private:
    // Parse errors name the byte where reading stopped; the first error wins.
    bool Fail(const std::string& text) {
        // A failed cursor read consumes nothing, so for a short read this offset is the start of
        // the field that did not fit.
        if (error_.empty()) error_ = text + " at byte " + std::to_string(in_.offset());
        return false;
    }
    bool Truncated() { return Fail("stream ends early"); }

    // A successful read short-circuits the ||. Otherwise Truncated records the error and yields
    // false, so callers can simply return false.
    bool U8(std::uint8_t& v) { return in_.ReadU8(v) || Truncated(); }
    bool I32(std::int32_t& v) { return in_.ReadI32(v) || Truncated(); }
    bool String(std::string& text, std::string_view what) {
        const auto status = in_.ReadString(text);
        return status == NrbfCursor::StringStatus::Ok || Fail(NrbfCursor::Describe(status, what));
    }

    bool ReadStream();
    bool ReadLibrary();
    bool ReadClass(bool systemClass);
    bool ReadMemberTypes(std::vector<NrbfKind>& kinds);
    bool ReadMemberValue(NrbfMember& member, std::size_t index, NrbfKind kind);
    // The table reports only a text; passing it through Fail adds the byte offset.
    bool ReadObject(std::uint8_t type, NrbfValue& value) {
        std::string why;
        return objects_.Read(in_, type, value, why) || Fail(why);
    }
    bool Resolve();

    // Whether everything up to here makes the stream's one object.
    bool HaveRootObject() const { return haveClass_ && classId_ == rootId_; }

    NrbfCursor in_;
    // Null for strict reading. Otherwise it receives the description of a fault met after the
    // object was complete.
    std::string* salvage_;
    std::string error_;
    // Taken from the stream header; the class object must carry this id.
    std::int32_t rootId_ = 0;
    // Set only after every member value has been read, so a class cut short never counts as the
    // root object.
    bool haveClass_ = false;
    std::int32_t classId_ = 0;
    NrbfObject object_;
    // Names by library id. A library must be recorded before the class's library id is read,
    // though this may be as late as the top-level record just ahead of the class.
    std::unordered_map<std::int32_t, std::string> libraries_;
    NrbfObjectTable objects_;
    std::vector<Reference> references_;
};

// Checks the header, then handles one record per turn until the message end. Member values are not
// seen here, since ReadClass consumes them as part of the class record.
bool Reader::ReadStream() {
    std::uint8_t type = 0;
    if (!U8(type)) return false;
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
        return Fail("not a serialised object stream: it starts with a " + nrbf::RecordName(type) + " record");
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!I32(rootId_) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != nrbf::kMajorVersion || minor != nrbf::kMinorVersion)
        return Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

    for (;;) {
        // Calls the cursor directly and not U8, because running out of bytes between two records
        // need not be an error: when salvaging, it is accepted once the root object is complete.
        // Resolve still runs afterwards, so a member that refers to an object lost with the tail
        // makes the read fail.
        if (!in_.ReadU8(type)) {
            if (!salvage_ || !HaveRootObject()) return Truncated();
            *salvage_ = "the stream ends without its message end at byte " + std::to_string(in_.offset());
            return true;
        }
        switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary:
            if (!ReadLibrary()) return false;
            break;
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembersAndTypes:
            if (!ReadClass(type == static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes)))
                return false;
            break;
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive: {
            NrbfValue value;
            // The local value is dropped; the copy that the table keeps under the object's id is
            // what references find.
            if (!ReadObject(type, value)) return false;
            break;
        }
        case RecordType::MessageEnd:
            // When salvaging, the leftover bytes are only noted, and the root object checks below
            // still apply.
            if (!in_.atEnd()) {
                if (!salvage_) return Fail("data follows the message end");
                *salvage_ = std::to_string(in_.remaining()) + " bytes follow the message end at byte " +
                            std::to_string(in_.offset());
            }
            if (!haveClass_) return Fail("stream holds no class object");
            if (classId_ != rootId_)
                return Fail("root object " + std::to_string(rootId_) + " is not the class object");
            return true;
        default:
            return Fail("unexpected " + nrbf::RecordName(type) + " record");
        }
    }
}

bool Reader::ReadLibrary() {
    std::int32_t id = 0;
    std::string name;
    if (!I32(id) || !String(name, "library name")) return false;
    // emplace keeps the first entry when the id is already present and reports that through
    // second.
    if (!libraries_.emplace(id, std::move(name)).second)
        return Fail("library id " + std::to_string(id) + " is defined twice");
    return true;
}

// The order of the reads is the order in the stream: id, class name, member count, member names,
// member types, library id (absent for a system class), then the values.
bool Reader::ReadClass(bool systemClass) {
    // This test is enough although haveClass_ is set only at the end, because ReadMemberValue
    // never enters ReadClass.
    if (haveClass_) return Fail("a second class object (only single objects are supported)");
    std::int32_t id = 0, count = 0;
    if (!I32(id) || !String(object_.className, "class name") || !I32(count)) return false;
    if (object_.className.empty()) return Fail("class name is empty");
    if (count < 0) return Fail("negative member count");
    // Each member takes at least a one-byte name length and a one-byte type.
    if (static_cast<std::size_t>(count) > in_.remaining() / 2)
        return Fail("member count " + std::to_string(count) + " runs past the end of the stream");
    // The class shares one id space with strings and arrays, so none of them can reuse its id
    // later.
    if (std::string why; !objects_.Claim(id, why)) return Fail(why);

    object_.members.resize(static_cast<std::size_t>(count));
    for (NrbfMember& member : object_.members) {
        if (!String(member.name, "member name")) return false;
        if (member.name.empty()) return Fail("a member name is empty");
    }
    // Sorting views brings equal names side by side for adjacent_find while the members keep their
    // declared order. The views stay valid because the names are not changed while they are in
    // use.
    std::vector<std::string_view> names;
    for (const NrbfMember& member : object_.members)
        names.push_back(member.name);
    std::sort(names.begin(), names.end());
    if (auto repeated = std::adjacent_find(names.begin(), names.end()); repeated != names.end())
        return Fail("member name '" + std::string(*repeated) + "' is used twice");

    std::vector<NrbfKind> kinds;
    if (!ReadMemberTypes(kinds)) return false;
    if (!systemClass) {
        std::int32_t libraryId = 0;
        if (!I32(libraryId)) return false;
        auto library = libraries_.find(libraryId);
        if (library == libraries_.end())
            return Fail("class names library " + std::to_string(libraryId) +
                        ", which is not defined before it");
        object_.libraryName = library->second;
    }
    // ReadMemberTypes has sized kinds to the member count, so both lists share the index.
    for (std::size_t i = 0; i < object_.members.size(); ++i)
        if (!ReadMemberValue(object_.members[i], i, kinds[i])) return false;
    haveClass_ = true;
    classId_ = id;
    return true;
}

// Works in two passes because the stream stores all the type bytes first and then, in member
// order, one primitive code for each member that needs it. The bytes 01 00 07 followed by 08 0B
// describe three members: String, Int32 and Single[].
bool Reader::ReadMemberTypes(std::vector<NrbfKind>& kinds) {
    const std::size_t count = object_.members.size();
    std::vector<std::uint8_t> types(count);
    for (std::uint8_t& type : types)
        if (!U8(type)) return false;
    kinds.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = object_.members[i].name;
        std::uint8_t primitive = 0;
        switch (static_cast<BinaryType>(types[i])) {
        case BinaryType::String:
            kinds[i] = NrbfKind::String;
            continue;
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            if (!U8(primitive)) return false;
            const bool array = types[i] == static_cast<std::uint8_t>(BinaryType::PrimitiveArray);
            auto kind = nrbf::KindOfPrimitive(primitive, array);
            if (!kind)
                return Fail("member '" + name + "' has primitive type " + std::to_string(primitive) +
                            ", which is not supported");
            kinds[i] = *kind;
            continue;
        }
        case BinaryType::Object:
        case BinaryType::SystemClass:
        case BinaryType::Class:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            return Fail("member '" + name + "' is an object, class or object array, which is not supported");
        }
        // Each known member type continues or returns above, so only a byte outside BinaryType
        // gets here.
        return Fail("member '" + name + "' has unknown member type " + std::to_string(types[i]));
    }
    return true;
}

// Scalars are stored bare, with no record byte in front. String and array members leave the switch
// and are read as records, where the kind byte tells which form follows.
bool Reader::ReadMemberValue(NrbfMember& member, std::size_t index, NrbfKind kind) {
    switch (kind) {
    case NrbfKind::Boolean: {
        std::uint8_t byte = 0;
        if (!U8(byte)) return false;
        if (byte > 1) return Fail("member '" + member.name + "' holds boolean byte " + std::to_string(byte));
        member.value = byte == 1;
        return true;
    }
    case NrbfKind::Int32: {
        std::int32_t v = 0;
        if (!I32(v)) return false;
        member.value = v;
        return true;
    }
    case NrbfKind::Int64: {
        std::int64_t v = 0;
        if (!in_.ReadI64(v)) return Truncated();
        member.value = v;
        return true;
    }
    case NrbfKind::Single: {
        float v = 0;
        if (!in_.ReadF32(v)) return Truncated();
        member.value = v;
        return true;
    }
    case NrbfKind::Double: {
        double v = 0;
        if (!in_.ReadF64(v)) return Truncated();
        member.value = v;
        return true;
    }
    default:
        break;
    }

    // A reference-typed member: a reference, a null, or the object itself, optionally after library records.
    for (;;) {
        std::uint8_t type = 0;
        if (!U8(type)) return false;
        switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary:
            if (!ReadLibrary()) return false;
            // Goes round again, since the record with the member's value is still to come.
            continue;
        case RecordType::MemberReference: {
            std::int32_t id = 0;
            if (!I32(id)) return false;
            // The id is not looked up here even if its object is already known; Resolve treats
            // backward and forward references alike.
            references_.push_back({index, id});
            member.value = NrbfNull{kind}; // placeholder until the referenced object is known
            return true;
        }
        case RecordType::ObjectNull:
            member.value = NrbfNull{kind};
            return true;
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
            if (!ReadObject(type, member.value)) return false;
            // The record decides what was decoded, the class only what was declared, so the two
            // can differ: an Int32[] member followed by a Single[] record is refused here.
            if (DeclaredKind(member.value) != kind)
                return Fail("member '" + member.name + "' is declared " + std::string(NrbfKindName(kind)) +
                            " but holds " + std::string(NrbfKindName(DeclaredKind(member.value))));
            return true;
        default:
            return Fail("member '" + member.name + "' holds an unexpected " + nrbf::RecordName(type) +
                        " record");
        }
    }
}

// Must run after ReadStream, when all the objects the stream offers are in the table. The expected
// kind is read back from the placeholder: a member declared Single[] holds a null whose kind is
// SingleArray.
bool Reader::Resolve() {
    for (const Reference& reference : references_) {
        NrbfMember& member = object_.members[reference.member];
        const NrbfKind expected = DeclaredKind(member.value);
        const NrbfValue* target = objects_.Find(reference.id);
        if (!target) {
            // Set directly and not through Fail, as the cursor now stands where the stream ended
            // and its offset would not point to the reference.
            error_ = "member '" + member.name + "' refers to object " + std::to_string(reference.id) +
                     ", which the stream does not hold as a string or array";
            return false;
        }
        const NrbfKind actual = DeclaredKind(*target);
        if (actual != expected) {
            error_ = "member '" + member.name + "' is declared " + std::string(NrbfKindName(expected)) +
                     " but refers to " + std::string(NrbfKindName(actual));
            return false;
        }
        // Copies the value, so several members may refer to one object and each gets its own.
        member.value = *target;
    }
    return true;
}

} // namespace

// Strict form: a missing message end or bytes after it make the read fail.
NrbfResult<NrbfObject> ReadNrbf(std::span<const std::uint8_t> bytes) {
    return Reader(bytes, nullptr).Run();
}

NrbfResult<NrbfObject> ReadNrbfSalvaging(std::span<const std::uint8_t> bytes, std::string& fault) {
    fault.clear();
    std::string found;
    NrbfResult<NrbfObject> result = Reader(bytes, &found).Run();
    // The note is handed over only together with an object. When reading fails, fault stays empty
    // and the reason is in the result.
    if (result) fault = std::move(found);
    return result;
}

} // namespace ih
