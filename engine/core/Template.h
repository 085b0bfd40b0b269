#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace ih {

class GameObject;
class Transform;

/// An authored object hierarchy (a prefab): assets/templates/**/<name>.json.
class Template {
public:
    Template(std::string name, std::string path, nlohmann::json root)
        : m_name(std::move(name)), m_path(std::move(path)), m_root(std::move(root)) {}
    const std::string& name() const { return m_name; }
    /// The name its clones carry: the root object's authored name, else the template's. Two
    /// templates may thus build objects of one name (a fire point of the same type for trucks and
    /// for roadblocks), each given back to its own pool under that name.
    std::string objectName() const {
        auto it = m_root.find("name");
        return it != m_root.end() && it->is_string() ? it->get<std::string>() : m_name;
    }
    const std::string& path() const { return m_path; }
    const nlohmann::json& root() const { return m_root; }
    /// Whether building it has logged its authoring errors already: a pool of a thousand clones
    /// of a broken template says so once, not a thousand times.
    bool errorsLogged() const { return m_errorsLogged; }
    void SetErrorsLogged() const { m_errorsLogged = true; }

private:
    std::string m_name, m_path;
    nlohmann::json m_root;
    mutable bool m_errorsLogged = false;
};

/// A reference to a template by name, resolved on use.
struct TemplateRef {
    std::string name;
    /// The template, or null (with one error line) when there is none of that name.
    const Template* Get() const;
    explicit operator bool() const { return !name.empty(); }
};

/// Builds a new hierarchy from the template, named "<object name>(Clone)", under `parent` (or at
/// the root of the active scene). Creation callbacks run during the clone, enable callbacks if the
/// clone is active. Null when the template is null.
GameObject* Instantiate(const Template* t, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr);

} // namespace ih
