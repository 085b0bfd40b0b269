#pragma once
#include "engine/core/Debug.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"

#include <mutex>
#include <string>

namespace ih {

/// Base of the scene-wide single components. Instance() finds the live one in the loaded scenes or
/// creates it, with a warning, on an object of its own.
template <class T>
class Singleton : public Component {
public:
    /// Never null.
    static T* Instance() {
        // Re-entrant, as a component's Awake may ask for its own singleton.
        std::lock_guard<std::recursive_mutex> lock(s_lock);
        if (T* live = s_instance.Get()) return live;
        s_instance = FindObjectOfType<T>();
        if (!s_instance) {
            Debug::LogWarning(std::string("В сцене не найдено синглтона") + T::kTypeName +
                              ", поэтому он был создан принудительно");
            GameObject* go = GameObject::Create(std::string("[SINGLETON] ") + T::kTypeName);
            s_instance = go->AddComponent<T>();
        }
        return s_instance.Get();
    }

private:
    static inline Handle<T> s_instance;
    static inline std::recursive_mutex s_lock;
};

} // namespace ih
