/*
 * Creates and finds scene-graph objects, and keeps each one's active state and scene in step with
 * its parent. The effective state is cached in m_activeInHierarchy and recomputed down the subtree
 * when an object's own flag or its parent changes. Lifecycle runs the callbacks only after that,
 * and only if the state of the object at the top flipped. Scenes own the objects, so moving to
 * another scene hands over a whole subtree, while destruction is left to Lifecycle.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

GameObject::GameObject(std::string_view name) : m_name(name) {
    m_transform.m_gameObject = this;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name, Scene* scene) {
    if (!scene) scene = SceneManager::activeScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* go = owned.get();
    // A new object has no parent and its own flag starts on, so the cached state is true from the
    // outset.
    go->m_activeInHierarchy = true;
    scene->Adopt(std::move(owned));
    return go;
}

GameObject* GameObject::Find(std::string_view name) {
    std::vector<Scene*> scenes;
    SceneManager::GetLoadedScenes(scenes);
    size_t slash = name.find('/');
    for (Scene* s : scenes) {
        // A name with a slash is a path from a root: "Rig/Arm/Hand" picks roots called "Rig" and
        // asks their transform for "Arm/Hand". If that fails, later roots of the same name are
        // tried too.
        if (slash != std::string_view::npos) {
            for (GameObject* r : s->rootObjects())
                if (r->name() == name.substr(0, slash)) {
                    Transform* t = r->transform()->Find(name.substr(slash + 1));
                    if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
                }
            continue;
        }
        for (auto& go : s->objects())
            if (go->activeInHierarchy() && !go->m_destroyPending && go->name() == name) return go.get();
    }
    return nullptr;
}

// Appends to out without clearing it, so the caller decides whether results accumulate.
void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    std::vector<Scene*> scenes;
    SceneManager::GetLoadedScenes(scenes);
    for (Scene* s : scenes)
        for (auto& go : s->objects())
            if (go->activeInHierarchy() && !go->m_destroyPending && go->m_tag == tag) out.push_back(go.get());
}

void GameObject::Destroy(GameObject* go) {
    Lifecycle::QueueDestroy(go);
}
void GameObject::Destroy(Component* c) {
    // The transform is a member of its object, not an entry in m_components, so it can't be
    // removed alone: destroying it destroys the whole object.
    if (auto* t = dynamic_cast<Transform*>(c))
        Lifecycle::QueueDestroy(t->gameObject());
    else
        Lifecycle::QueueDestroy(c);
}
void GameObject::DestroyImmediate(GameObject* go) {
    if (go) Lifecycle::DestroyNow(go);
}

void GameObject::DontDestroyOnLoad(GameObject* go) {
    GameObject* root = go->transform()->root()->gameObject();
    root->MoveSubtreeTo(SceneManager::persistentScene());
}

void GameObject::MoveSubtreeTo(Scene* target) {
    if (m_scene == target) return;
    // The list grows while it is walked, so it holds the full subtree, parents before children,
    // before the first object changes scene.
    std::vector<GameObject*> subtree{this};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (int c = 0; c < subtree[i]->transform()->childCount(); ++c)
            subtree.push_back(subtree[i]->transform()->GetChild(c)->gameObject());
    for (GameObject* g : subtree)
        target->Adopt(g->m_scene->Release(g));
}

void GameObject::SetLayer(int layer) {
    if (layer >= 0 && layer < 32) m_layer = layer;
}

// Only recomputes flags; callers fire the callbacks. With the parent inactive, an object whose own
// flag is on still ends up inactive.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    m_activeInHierarchy = m_activeSelf && parentActive;
    // A child whose own flag does not change leaves everything below it as it was: a pool's
    // parent switched on does not walk the tens of thousands of switched-off objects under it.
    for (int i = 0; i < m_transform.childCount(); ++i) {
        GameObject* child = m_transform.GetChild(i)->gameObject();
        if (child->m_activeInHierarchy != (child->m_activeSelf && m_activeInHierarchy))
            child->UpdateActiveInHierarchy(m_activeInHierarchy);
    }
}

void GameObject::SetActive(bool active) {
    if (active == m_activeSelf) return;
    m_activeSelf = active;
    Transform* p = m_transform.parent();
    bool parentActive = p ? p->gameObject()->m_activeInHierarchy : true;
    bool was = m_activeInHierarchy;
    // Flags below are settled before callbacks run, so OnEnable or OnDisable sees the new state.
    // Switching on an object under an inactive parent changes only m_activeSelf and ends at the
    // next line.
    UpdateActiveInHierarchy(parentActive);
    if (was == m_activeInHierarchy || Lifecycle::callbacksSuspended()) return;
    if (m_activeInHierarchy)
        Lifecycle::Activate(this);
    else
        Lifecycle::Deactivate(this);
}

void GameObject::AfterReparent() {
    Transform* p = m_transform.parent();
    // A subtree must live in its parent's scene, so a parent from another scene pulls it over;
    // otherwise the current scene just refreshes its roots.
    if (p && p->gameObject()->m_scene != m_scene) {
        MoveSubtreeTo(p->gameObject()->m_scene);
    } else if (m_scene) {
        m_scene->RootsChanged(this);
    }
    bool was = m_activeInHierarchy;
    UpdateActiveInHierarchy(p ? p->gameObject()->m_activeInHierarchy : true);
    if (was == m_activeInHierarchy || Lifecycle::callbacksSuspended()) return;
    if (m_activeInHierarchy)
        Lifecycle::Activate(this);
    else
        Lifecycle::Deactivate(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(c));
    // On an inactive object, Awake waits until Lifecycle::Activate finds m_awoken still false.
    if (Lifecycle::callbacksSuspended() || !m_activeInHierarchy) return;
    raw->m_awoken = true;
    raw->Awake();
    // Awake may have disabled the component, switched off the object or queued the component for
    // destruction, so all three are checked again.
    if (raw->m_enabled && m_activeInHierarchy && !raw->m_destroyed) Lifecycle::EnableComponent(raw);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto c = TypeRegistry::CreateComponent(typeName);
    if (!c) {
        Debug::LogError("unknown component type \"" + std::string(typeName) + "\"");
        return nullptr;
    }
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

} // namespace ih
