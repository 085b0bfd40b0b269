#pragma once
#include "engine/core/FieldVisitor.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ih {

class GameObject;
class Scene;
class Transform;
class Template;

/// Builds object hierarchies from authored JSON (templates and scenes) in two passes: objects and
/// components first, then fields, so that references inside the document resolve to the new
/// objects. Nested template instances are built whole, then the node's overrides apply.
///
/// Node format: {"name", "tag", "layer" (name or index), "active", "position", "rotation"
/// (Euler degrees or quaternion), "scale", "components": [{"type": T, "enabled", fields...}],
/// "children": [nodes]}; or {"template": name, ...the same keys as overrides..., "overrides":
/// {"Child/Path": {keys as above}}}. A "components" entry in an instance edits the first existing
/// component of that type, or adds one.
class ObjectBuilder final : public RefResolver {
public:
    /// `context` names the document in error lines.
    explicit ObjectBuilder(std::string context) : m_context(std::move(context)) {}

    /// Builds a template's hierarchy (callbacks held back until Lifecycle::Activate).
    GameObject* BuildTemplate(const Template& t, Transform* parent, Scene* scene);
    /// Builds every root of a scene document ({"objects": [nodes]}).
    bool BuildScene(const nlohmann::json& doc, Scene* scene);
    const std::vector<std::string>& errors() const { return m_errors; }
    /// Errors are logged as they are found unless quiet (the validator collects them instead).
    void SetQuiet(bool q) { m_quiet = q; }

    GameObject* ResolvePath(std::string_view path) override;
    std::string PathOf(const GameObject* go) override;

private:
    struct Pending {
        Component* component;
        const nlohmann::json* node;
    };
    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, Scene* scene);
    void ApplyObjectKeys(GameObject* go, const nlohmann::json& node);
    void ApplyComponents(GameObject* go, const nlohmann::json& node, bool editExisting);
    void ReadPendingFields();
    void Error(const std::string& e);

    std::string m_context;
    GameObject* m_root = nullptr;      // template documents
    std::vector<GameObject*> m_roots;  // scene documents
    std::vector<Pending> m_pending;
    std::vector<std::string> m_errors;
    bool m_quiet = false;
    int m_depth = 0;
};

} // namespace ih
