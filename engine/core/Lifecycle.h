#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace ih {

class Component;
class GameObject;

/// The engine's side of component lifecycles: which callbacks are due, the tick lists of active
/// components, pending starts and deferred destruction. Per-frame work walks only these lists.
class Lifecycle {
public:
    /// While > 0 (a template or scene being built) no callbacks run; Activate runs them after.
    static void SuspendCallbacks() { s_suspend++; }
    static void ResumeCallbacks() { s_suspend--; }
    static bool callbacksSuspended() { return s_suspend > 0; }

    /// Runs Awake/OnEnable, in hierarchy order, for every component below `root` that is due.
    static void Activate(GameObject* root);
    /// Runs OnDisable for every enabled component below `root` and ends their routines.
    static void Deactivate(GameObject* root);
    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);

    // Frame phases.
    static void RunPendingStarts();
    static void RunUpdates();
    static void RunFixedUpdates();
    static void RunLateUpdates();
    static void QueueDestroy(GameObject* go);
    static void QueueDestroy(Component* c);
    static void FlushDestroyed();
    /// Destroys the object and its subtree now (callbacks, routines, handles).
    static void DestroyNow(GameObject* go);
    static size_t tickCount(int list);

private:
    struct TickList {
        std::vector<Component*> items;
        size_t holes = 0;
        int walking = 0;
        void Add(Component* c, int list);
        void Remove(Component* c, int list);
        void Compact(int list);
    };
    static void DestroyComponentNow(Component* c);
    static void Walk(int list, void (Component::*tick)());
    static TickList& List(int i);
    static inline int s_suspend = 0;
};

} // namespace ih
