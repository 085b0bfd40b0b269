#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <vector>

namespace ih {

/// The first component of type T on an active object of the loaded scenes, or null. Walks every
/// object: for start-up and singletons, never per frame.
template <class T>
T* FindObjectOfType() {
    std::vector<Scene*> scenes;
    SceneManager::GetLoadedScenes(scenes);
    for (Scene* s : scenes)
        for (auto& go : s->objects())
            if (go->activeInHierarchy() && !go->destroyPending())
                if (T* t = go->template GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
void FindObjectsOfType(std::vector<T*>& out) {
    std::vector<Scene*> scenes;
    SceneManager::GetLoadedScenes(scenes);
    for (Scene* s : scenes)
        for (auto& go : s->objects())
            if (go->activeInHierarchy() && !go->destroyPending()) go->template GetComponents<T>(out);
}

} // namespace ih
