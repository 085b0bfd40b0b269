/*
 * Maps member values to their kinds and looks members up by name with a check of the kind.
 * FindExpecting builds on Find and DeclaredKind, so a lookup ends either in a value of the
 * expected kind or in a text saying what was found instead.
 */
#include "engine/serial/NrbfObject.h"

namespace ih {

NrbfKind DeclaredKind(const NrbfValue& value) {
    if (const auto* null = std::get_if<NrbfNull>(&value)) return null->kind;
    // Relies on NrbfKind and the variant listing their entries in the same order: an int32 has
    // index 1, which is Int32. Reordering only one of them breaks this.
    return static_cast<NrbfKind>(value.index());
}

std::string_view NrbfKindName(NrbfKind kind) {
    switch (kind) {
    case NrbfKind::Boolean:
        return "Boolean";
    case NrbfKind::Int32:
        return "Int32";
    case NrbfKind::Int64:
        return "Int64";
    case NrbfKind::Single:
        return "Single";
    case NrbfKind::Double:
        return "Double";
    case NrbfKind::String:
        return "String";
    case NrbfKind::BooleanArray:
        return "Boolean[]";
    case NrbfKind::Int32Array:
        return "Int32[]";
    case NrbfKind::Int64Array:
        return "Int64[]";
    case NrbfKind::SingleArray:
        return "Single[]";
    case NrbfKind::DoubleArray:
        return "Double[]";
    case NrbfKind::Null:
        return "null";
    }
    return "unknown";
}

bool IsReferenceKind(NrbfKind kind) {
    // A range test, which needs String and the array kinds to stay next to each other in the enum.
    return kind >= NrbfKind::String && kind <= NrbfKind::DoubleArray;
}

const NrbfValue* NrbfObject::Find(std::string_view name) const {
    for (const NrbfMember& member : members)
        if (member.name == name) return &member.value;
    return nullptr;
}

const NrbfValue* NrbfObject::FindExpecting(std::string_view name, NrbfKind expected,
                                           std::string& error) const {
    const NrbfValue* value = Find(name);
    if (!value) {
        error = "missing member '" + std::string(name) + "'";
        return nullptr;
    }
    // Must come before the kinds are compared: DeclaredKind reports a null String as String, so it
    // would pass as a match.
    if (std::holds_alternative<NrbfNull>(*value)) {
        error = "member '" + std::string(name) + "' is null, expected " + std::string(NrbfKindName(expected));
        return nullptr;
    }
    const NrbfKind actual = DeclaredKind(*value);
    if (actual != expected) {
        error = "member '" + std::string(name) + "' holds " + std::string(NrbfKindName(actual)) +
                ", expected " + std::string(NrbfKindName(expected));
        return nullptr;
    }
    return value;
}

} // namespace ih
