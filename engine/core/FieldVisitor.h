/*
 * Moves authored fields between C++ members and JSON, with the type of each member choosing the
 * conversion at compile time. A type's VisitFields calls Field or Required for its members; the
 * visitor's mode then sends each one to Read or Write. Lists and nested types come back through
 * the same two functions, so any depth works. Bad input does not stop a read: it adds a line to
 * the visitor's error list, which the caller should look at once VisitFields returns.
 */
#pragma once
#include "engine/core/Asset.h"
#include "engine/core/EnumNames.h"
#include "engine/core/FieldNumbers.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/MathUtil.h"

#include <array>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace ih {

class GameObject;
class Component;

/// Turns object paths of one document (template or scene) into objects and back.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    /// "" or "." is the document's root; "A/B" walks children by name.
    virtual GameObject* ResolvePath(std::string_view path) = 0;
    virtual std::string PathOf(const GameObject* go) = 0;
};

namespace fields {
// Defined out of line, so the templates below can reach assets, templates and components while
// GameObject and Component are only declared here.
std::shared_ptr<Asset> LoadAssetByName(std::string_view name);
GameObject* ObjectOf(Component* c);
bool TemplateExists(std::string_view name);
// `cast` decides the match: it returns null for a component that is not of the wanted class.
Component* FindComponentByType(GameObject* go, const std::type_info& t, Component* (*cast)(Component*));
} // namespace fields

/// The one place a type's authored fields are declared: `v.Field("speed", speed)`. The same
/// declaration reads JSON (missing keys keep the code's default), writes it, and thereby clones.
class FieldVisitor {
public:
    enum class Mode { Read, Write };
    // `node` must not be null and must outlive the visitor, as must the resolver. The resolver may
    // be null: reading a non-null object reference is then an error, and writing one gives null.
    FieldVisitor(Mode m, nlohmann::json* node, RefResolver* r, std::string context)
        : m_mode(m), m_node(node), m_resolver(r), m_context(std::move(context)) {}

    bool reading() const { return m_mode == Mode::Read; }
    bool writing() const { return m_mode == Mode::Write; }
    const nlohmann::json& node() const { return *m_node; }
    RefResolver* resolver() const { return m_resolver; }
    const std::string& context() const { return m_context; }
    std::vector<std::string>& errors() { return m_errors; }
    void Error(std::string_view field, std::string_view what);

    // A key that is present but null is not treated as missing. It goes to Read, where references
    // are cleared and a number reports an error.
    template <class T>
    void Field(const char* name, T& value) {
        if (reading()) {
            auto it = m_node->find(name);
            if (it == m_node->end()) return;
            Read(*it, value, name);
        } else {
            Write((*m_node)[name], value);
        }
    }

    /// As Field, but a key that is missing or null is an error when reading: for references
    /// without which the object cannot work (a spawner's template).
    template <class T>
    void Required(const char* name, T& value) {
        if (reading()) {
            auto it = m_node->find(name);
            // Null is refused here because Read would accept it for a reference as "none".
            if (it == m_node->end() || it->is_null()) {
                Error(name, "required, and not given");
                return;
            }
            Read(*it, value, name);
        } else {
            Write((*m_node)[name], value);
        }
    }

    template <class T>
    void Read(const nlohmann::json& j, T& v, std::string_view field);
    template <class T>
    void Write(nlohmann::json& j, const T& v);

    /// A short form of an authored value for error lines.
    static std::string Shown(const nlohmann::json& j);
    // Gives names like "wheels[2]"; a list inside a list adds a second index, as in "grid[1][0]".
    static std::string Element(std::string_view field, size_t i) {
        return std::string(field) + "[" + std::to_string(i) + "]";
    }

private:
    // The largest size_t, which no list index reaches.
    static constexpr size_t kNoElement = size_t(-1);
    /// Takes a number that fits the field's type; anything else is an error and keeps the value.
    /// `element` names a list entry of the field; its name is only spelt out for an error, since
    /// every object built reads a dozen of them (position, rotation, scale).
    template <class N>
    bool ReadNumber(const nlohmann::json& j, N& out, std::string_view field, size_t element = kNoElement) {
        const fields::NumberRead read = fields::ReadNumber(j, out);
        if (read == fields::NumberRead::Ok) return true;
        const std::string name = element == kNoElement ? std::string(field) : Element(field, element);
        if (read == fields::NumberRead::NotANumber) Error(name, "expected a number, got " + Shown(j));
        else Error(name, j.dump() + " is out of range");
        return false;
    }

    Mode m_mode;
    nlohmann::json* m_node;
    RefResolver* m_resolver;
    // Opens every error line. Nested objects extend it with the field name, so an error can be
    // traced to its place in the document.
    std::string m_context;
    std::vector<std::string> m_errors;
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type { using type = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using type = T; };
// Matches any type with a callable VisitFields, with no base class needed.
template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) { t.VisitFields(v); };
template <class T> constexpr bool kIsGlmVec = false;
// Covers float vectors of every length. Quat is not one of them and has its own branch, because
// its numbers can mean two things.
template <int N> constexpr bool kIsGlmVec<glm::vec<N, float, glm::defaultp>> = true;
} // namespace detail

// The order of the branches matters: bool counts as an arithmetic type, yet ReadNumber refuses it
// at compile time, so it has to be caught first. On most errors `v` keeps its earlier value;
// lists, layer masks, template names and asset references differ, as noted at their branches.
template <class T>
void FieldVisitor::Read(const nlohmann::json& j, T& v, std::string_view field) {
    using namespace detail;
    // Every type is checked before it is taken: authored files are outside input, and a wrong type
    // anywhere (a list element included) is one error line naming file and field, never a throw.
    if constexpr (std::is_same_v<T, bool>) {
        // Numbers are accepted too: 0 is false, anything else, such as 0.5, is true.
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number()) v = j.get<double>() != 0;
        else Error(field, "expected true or false, got " + Shown(j));
    } else if constexpr (std::is_enum_v<T>) {
        // A whole number is taken as the enum's value even where names are defined. A fraction
        // such as 1.0 is not an integer in JSON terms and ends in an error.
        if (j.is_number_integer()) v = static_cast<T>(j.get<int64_t>());
        else if constexpr (EnumNames<T>::defined) {
            if (!j.is_string() || !EnumNames<T>::FromName(j.get<std::string>(), v))
                Error(field, "unknown name " + Shown(j));
        } else Error(field, "expected a number, got " + Shown(j));
    } else if constexpr (std::is_arithmetic_v<T>) {
        ReadNumber(j, v, field);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) v = j.get<std::string>();
        else Error(field, "expected text, got " + Shown(j));
    } else if constexpr (kIsGlmVec<T>) {
        constexpr int n = T::length();
        // A colour may leave out its alpha (then 1).
        if (j.is_array() && (int(j.size()) == n || (n == 4 && j.size() == 3))) {
            // Read into a copy, so one bad entry leaves the whole vector as it was: [1, "x", 3]
            // reports entry 1 and changes nothing. The loop does not stop at the first error, so
            // every bad entry gets its own line.
            T read = v;
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i)
                ok &= ReadNumber(j[i], read[int(i)], field, i);
            // Reached only for a four-part vector given three numbers; the alpha becomes 1 even if
            // the code's default was different.
            if (int(j.size()) < n) read[n - 1] = 1.f;
            if (ok) v = read;
        } else
            Error(field, "expected " + std::to_string(n) + " numbers, got " +
                             (j.is_array() ? "a list of " + std::to_string(j.size()) : Shown(j)));
    } else if constexpr (std::is_same_v<T, Quat>) {
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float e[4] = {0, 0, 0, 1};
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i)
                ok &= ReadNumber(j[i], e[i], field, i);
            if (!ok) return;
            // Three numbers are angles, four a quaternion. The file puts w last while glm's
            // constructor takes it first, hence e[3] in front. Four numbers need not have unit
            // length: [0, 0, 0, 2] becomes the identity rotation. All zeros describe no rotation,
            // so they are reported and the old value stays.
            if (j.size() == 3) v = Math::Euler(Vec3(e[0], e[1], e[2]));
            else if (e[0] == 0 && e[1] == 0 && e[2] == 0 && e[3] == 0) Error(field, "a quaternion of zero length");
            else v = glm::normalize(Quat(e[3], e[0], e[1], e[2]));
        } else Error(field, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w], got " + Shown(j));
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        // A plain number is the bit mask itself: 5 selects layers 0 and 2.
        if (j.is_number_integer()) {
            int64_t m = j.get<int64_t>();
            if (m < 0 || m > int64_t(UINT32_MAX)) Error(field, "layer mask " + j.dump() + " is out of range");
            else v.value = uint32_t(m);
        } else if (j.is_array()) {
            // Cleared first, so the list replaces the default mask instead of adding to it. An
            // unknown entry is reported and skipped while the others still count: [0, 2] gives 1 |
            // 4 = 5.
            v.value = 0;
            for (size_t i = 0; i < j.size(); ++i) {
                const nlohmann::json& e = j[i];
                // An entry that is neither text nor a whole number becomes -1, which the range
                // test below turns into an error.
                int64_t l = e.is_string() ? LayerMask::NameToLayer(e.get<std::string>())
                            : e.is_number_integer() ? e.get<int64_t>()
                                                    : -1;
                // The mask has 32 bits, so only shifts of 0 to 31 are defined; the unsigned 1
                // keeps bit 31 valid.
                if (l < 0 || l > 31) Error(Element(field, i), "unknown layer " + Shown(e));
                else v.value |= 1u << l;
            }
        } else Error(field, "expected a list of layer names, got " + Shown(j));
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        if (j.is_null()) v.name.clear();
        else if (!j.is_string()) Error(field, "expected a template name, got " + Shown(j));
        else {
            v.name = j.get<std::string>();
            // An empty name means no template and is not looked up. An unknown name is reported
            // but stays in `v`.
            if (!v.name.empty() && !fields::TemplateExists(v.name))
                Error(field, "no template named " + j.dump());
        }
    } else if constexpr (IsHandle<T>::value) {
        using U = typename IsHandle<T>::type;
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string() || !m_resolver) {
            Error(field, "expected an object path");
            return;
        }
        GameObject* go = m_resolver->ResolvePath(j.get<std::string>());
        if (!go) {
            Error(field, "no object at path " + j.dump());
            return;
        }
        if constexpr (std::is_same_v<U, GameObject>) v = go;
        else {
            // The lambda captures nothing, so it converts to the plain function pointer the search
            // expects. dynamic_cast also accepts classes derived from U, so a field of a base type
            // can point at any of them.
            Component* c = fields::FindComponentByType(go, typeid(U), [](Component* c) -> Component* {
                return dynamic_cast<U*>(c);
            });
            if (!c) Error(field, "object " + j.dump() + " has no " + U::kTypeName);
            else v = static_cast<U*>(c);
        }
    } else if constexpr (IsShared<T>::value) {
        using U = typename IsShared<T>::type;
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) {
            Error(field, "expected a data asset name");
            return;
        }
        // An asset of another class casts to null just as a missing one does, so both give the
        // same error.
        auto a = std::dynamic_pointer_cast<U>(fields::LoadAssetByName(j.get<std::string>()));
        if (!a) Error(field, "no data asset " + j.dump() + " of type " + U::kTypeName);
        // Assigned even after a failure, so a bad name leaves the field empty rather than at its
        // default.
        v = a;
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        if (!j.is_array()) {
            Error(field, "expected a list");
            return;
        }
        // A vector takes the length of the list, and elements it already had are read over,
        // keeping values their entries leave out. A fixed array cannot grow: with 4 slots and 2
        // entries the error is reported, the first 2 are read and the last 2 keep their values.
        if constexpr (IsVector<T>::value) v.resize(j.size());
        else if (j.size() != v.size()) Error(field, "expected " + std::to_string(v.size()) + " entries");
        for (size_t i = 0; i < j.size() && i < v.size(); ++i)
            Read(j[i], v[i], Element(field, i));
    } else if constexpr (HasVisitFields<T>) {
        if (!j.is_object()) {
            Error(field, "expected an object");
            return;
        }
        // The constructor wants a mutable node because writing needs one; in Read mode nothing is
        // changed through it.
        FieldVisitor sub(Mode::Read, const_cast<nlohmann::json*>(&j), m_resolver, m_context + "." + std::string(field));
        v.VisitFields(sub);
        // The nested visitor keeps its own list, so its errors would be lost with it if they were
        // not copied here.
        for (auto& e : sub.errors()) m_errors.push_back(e);
    } else {
        // The condition depends on T, so it fails only when a field of an unsupported type is
        // actually used.
        static_assert(sizeof(T) == 0, "FieldVisitor: unsupported field type");
    }
}

// Produces forms that Read accepts. Enums and float are tested before the general arithmetic
// branch, float because it needs its own treatment there.
template <class T>
void FieldVisitor::Write(nlohmann::json& j, const T& v) {
    using namespace detail;
    if constexpr (std::is_enum_v<T>) {
        if constexpr (EnumNames<T>::defined) j = EnumNames<T>::ToName(v);
        else j = static_cast<int64_t>(v);
    } else if constexpr (std::is_same_v<T, float>) {
        // The shortest text that reads back as the same float, so a tool's rewrite keeps 0.6 as 0.6.
        char text[32];
        // Widening 0.6f directly gives a double that prints as 0.6000000238418579; parsing the
        // short text "0.6" gives the double that prints as 0.6. The buffer is ample, since the
        // shortest form of a float stays well under 32 characters.
        char* end = std::to_chars(text, text + sizeof text, v).ptr;
        double shortest = v;
        std::from_chars(text, end, shortest);
        j = shortest;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        j = v;
    } else if constexpr (kIsGlmVec<T>) {
        j = nlohmann::json::array();
        for (int i = 0; i < T::length(); ++i) j.push_back(v[i]);
    } else if constexpr (std::is_same_v<T, Quat>) {
        // Always the four-number form with w last, the order Read expects.
        j = {v.x, v.y, v.z, v.w};
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        j = v.value;
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        // An empty name is written as null, which Read turns back into an empty name.
        j = v.name.empty() ? nlohmann::json() : nlohmann::json(v.name);
    } else if constexpr (IsHandle<T>::value) {
        // A component is stored as the path of its object alone. Read finds it again by the
        // field's class and takes the first match on that object.
        auto* p = v.Get();
        if (!p || !m_resolver) j = nullptr;
        else if constexpr (std::is_same_v<typename IsHandle<T>::type, GameObject>) j = m_resolver->PathOf(p);
        else j = m_resolver->PathOf(fields::ObjectOf(p));
    } else if constexpr (IsShared<T>::value) {
        j = v ? nlohmann::json(v->name()) : nlohmann::json();
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        j = nlohmann::json::array();
        for (auto& e : v) {
            nlohmann::json ej;
            Write(ej, e);
            j.push_back(std::move(ej));
        }
    } else if constexpr (HasVisitFields<T>) {
        j = nlohmann::json::object();
        FieldVisitor sub(Mode::Write, &j, m_resolver, m_context);
        // VisitFields is not const because the same declaration also reads; in Write mode Field
        // passes the members on as const references.
        const_cast<T&>(v).VisitFields(sub);
    } else {
        static_assert(sizeof(T) == 0, "FieldVisitor: unsupported field type");
    }
}

} // namespace ih
