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
    /// Puts the objects and roots that were in the scene before the last `objectsAfter` objects
    /// and `rootsAfter` roots came behind those, each part keeping its order: what was prepared
    /// ahead of a scene's document then follows the document's objects, as if it had been made
    /// when the scene started.
    void MoveEarlierBehind(size_t objectsAfter, size_t rootsAfter);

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
