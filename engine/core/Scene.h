#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

class GameObject;

/// A loaded scene: owns its objects; roots kept in order.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& name() const { return m_name; }
    const std::vector<GameObject*>& rootObjects() const { return m_roots; }
    int RootIndexOf(const GameObject* go) const;
    size_t objectCount() const { return m_objects.size(); }
    /// Every object of the scene, roots and children, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }
    /// Destroys every object now (scene unload).
    void Clear();

private:
    friend class GameObject;
    friend class Lifecycle;
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    void Erase(GameObject* go);
    void RootsChanged(GameObject* go);

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
};

} // namespace ih
