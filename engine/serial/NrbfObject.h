#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ih {

/// What a member holds. The order matches the alternatives of NrbfValue.
enum class NrbfKind : std::uint8_t {
    Boolean,
    Int32,
    Int64,
    Single,
    Double,
    String,
    BooleanArray,
    Int32Array,
    Int64Array,
    SingleArray,
    DoubleArray,
    Null,
};

/// A string or array member that refers to no object. The stream still declares the member's type, so the
/// null keeps it: `kind` is String or one of the array kinds.
struct NrbfNull {
    NrbfKind kind = NrbfKind::String;
    bool operator==(const NrbfNull&) const = default;
};

/// One member value. Strings are UTF-8; arrays are one-dimensional and zero-based.
using NrbfValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string,
                               std::vector<bool>, std::vector<std::int32_t>, std::vector<std::int64_t>,
                               std::vector<float>, std::vector<double>, NrbfNull>;

namespace detail {
template <class T, class V> struct NrbfAlternative;
template <class T, class... Ts> struct NrbfAlternative<T, std::variant<Ts...>> {
    static constexpr std::size_t Index() {
        std::size_t i = 0;
        ((std::is_same_v<T, Ts> ? false : (++i, true)) && ...);
        return i;
    }
};
} // namespace detail

/// The kind that a C++ member type is stored as (e.g. NrbfKindOf<std::vector<float>>() is SingleArray).
template <class T> constexpr NrbfKind NrbfKindOf() {
    constexpr std::size_t index = detail::NrbfAlternative<T, NrbfValue>::Index();
    static_assert(index < std::variant_size_v<NrbfValue>, "not an NrbfValue alternative");
    return static_cast<NrbfKind>(index);
}

/// The kind a value is declared as: a null reports the kind it stands for.
NrbfKind DeclaredKind(const NrbfValue& value);
/// "Int32", "Single[]", ... as used in error texts.
std::string_view NrbfKindName(NrbfKind kind);
/// True for String and the array kinds: the kinds that are objects of their own in a stream and may be null.
bool IsReferenceKind(NrbfKind kind);

struct NrbfMember {
    std::string name;
    NrbfValue value;
    bool operator==(const NrbfMember&) const = default;
};

/// One serialised class instance: its class and library names and its members in declaration order.
struct NrbfObject {
    std::string className;
    /// Empty for a class of the platform's own core library (written without a library record).
    std::string libraryName;
    std::vector<NrbfMember> members;

    bool operator==(const NrbfObject&) const = default;

    void Add(std::string name, NrbfValue value) { members.push_back({std::move(name), std::move(value)}); }
    /// Null when there is no member of that name.
    const NrbfValue* Find(std::string_view name) const;

    /// The member's value if it exists and holds a T; otherwise null, with `error` naming the member and what
    /// it holds instead.
    template <class T> const T* Get(std::string_view name, std::string& error) const {
        const NrbfValue* value = FindExpecting(name, NrbfKindOf<T>(), error);
        return value ? std::get_if<T>(value) : nullptr;
    }

private:
    const NrbfValue* FindExpecting(std::string_view name, NrbfKind expected, std::string& error) const;
};

} // namespace ih
