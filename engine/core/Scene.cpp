#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

#include <algorithm>

namespace ih {

Scene::Scene(std::string name) : m_name(std::move(name)) {}

Scene::~Scene() {
    Clear();
}

int Scene::RootIndexOf(const GameObject* go) const {
    auto it = std::find(m_roots.begin(), m_roots.end(), go);
    return it == m_roots.end() ? -1 : int(it - m_roots.begin());
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->m_scene = this;
    if (!go->transform()->parent()) m_roots.push_back(go.get());
    m_objects.push_back(std::move(go));
}

// Objects leave a scene mostly in the reverse of the order they came (a subtree is destroyed last
// child first, a scene is cleared from its last root, pooled clones sit at the end), so both
// lists are searched from the back: the object is then found at once and erased without moving
// what follows it.
std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    auto it = std::find_if(m_objects.rbegin(), m_objects.rend(), [go](auto& p) { return p.get() == go; });
    if (it == m_objects.rend()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_objects.erase(std::next(it).base());
    auto r = std::find(m_roots.rbegin(), m_roots.rend(), go);
    if (r != m_roots.rend()) m_roots.erase(std::next(r).base());
    go->m_scene = nullptr;
    return owned;
}

void Scene::Erase(GameObject* go) {
    Release(go).reset();
}

void Scene::RootsChanged(GameObject* go) {
    auto r = std::find(m_roots.begin(), m_roots.end(), go);
    bool isRoot = !go->transform()->parent();
    if (isRoot && r == m_roots.end()) m_roots.push_back(go);
    if (!isRoot && r != m_roots.end()) m_roots.erase(r);
}

void Scene::MoveEarlierBehind(size_t objectsAfter, size_t rootsAfter) {
    objectsAfter = std::min(objectsAfter, m_objects.size());
    rootsAfter = std::min(rootsAfter, m_roots.size());
    std::rotate(m_objects.begin(), m_objects.end() - long(objectsAfter), m_objects.end());
    std::rotate(m_roots.begin(), m_roots.end() - long(rootsAfter), m_roots.end());
}

void Scene::Clear() {
    while (!m_roots.empty())
        Lifecycle::DestroyNow(m_roots.back());
    m_objects.clear();
}

} // namespace ih
