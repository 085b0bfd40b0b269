#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

class Scene;

/// A named node of the scene graph: tag, layer (0..31), active flag, a Transform and owned
/// components. Created through GameObject::Create or by cloning a template; owned by its scene.
class GameObject final : public Object {
public:
    /// A new active, empty object at the root of `scene` (the active scene when null).
    static GameObject* Create(std::string_view name, Scene* scene = nullptr);
    /// The first active object with this name in the loaded scenes, or null. Not for per-frame use.
    static GameObject* Find(std::string_view name);
    /// Every active object with the tag, in scene order.
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
    /// Marks for destruction at the end of the frame (handles read null from then on).
    static void Destroy(GameObject* go);
    static void Destroy(Component* c);
    /// Destroys at once; not from inside the object's own callbacks.
    static void DestroyImmediate(GameObject* go);
    /// Keeps the object's root alive across scene loads.
    static void DontDestroyOnLoad(GameObject* go);

    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string_view n) { m_name = n; }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string_view t) { m_tag = t; }
    bool CompareTag(std::string_view t) const { return m_tag == t; }
    /// Layer index 0..31.
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Switches the object on or off; components below follow (OnEnable / OnDisable), and
    /// deactivation ends the routines of every component below.
    void SetActive(bool active);

    Transform* transform() { return &m_transform; }
    const Transform* transform() const { return &m_transform; }
    Scene* scene() const { return m_scene; }
    bool destroyPending() const { return m_destroyPending; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds a component by registered type name; null (and an error) for an unknown name.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return const_cast<Transform*>(&m_transform);
        } else if constexpr (HasOwnKey<T>()) {
            // Nothing derives from a final class, so only its exact class matches: a key compare
            // instead of a cast, which on a miss compares type names.
            for (auto& c : m_components)
                if (c->typeKey() == T::ClassKey()) return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (auto& c : m_components)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        if constexpr (HasOwnKey<T>()) {
            for (auto& c : m_components)
                if (c->typeKey() == T::ClassKey()) out.push_back(static_cast<T*>(c.get()));
        } else {
            for (auto& c : m_components)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    /// Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (int i = 0; i < m_transform.childCount(); ++i)
            if (T* t = m_transform.GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        GetComponents<T>(out);
        for (int i = 0; i < m_transform.childCount(); ++i)
            m_transform.GetChild(i)->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    /// This object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    /// A final component class that declares its own key (not one inherited from a base).
    template <class T>
    static constexpr bool HasOwnKey() {
        if constexpr (std::is_final_v<T> && requires { typename T::ComponentClass; })
            return std::is_same_v<typename T::ComponentClass, T>;
        else
            return false;
    }
    friend class Scene;
    friend class Transform;
    friend class Lifecycle;
    explicit GameObject(std::string_view name);
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    void AfterReparent();
    /// Hands ownership of this object and everything below it to another scene.
    void MoveSubtreeTo(Scene* target);

    std::string m_name, m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyPending = false;
    Scene* m_scene = nullptr;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

} // namespace ih
