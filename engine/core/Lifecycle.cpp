/*
 * Drives component callbacks from waking to destruction. Enabling puts a component in the tick
 * lists its flags ask for and, until it has started, in the queue that RunPendingStarts empties;
 * the Run functions then tick only started components. Destruction requests are queued and carried
 * out by FlushDestroyed. Callbacks may enable, disable or queue more while a list is being walked,
 * so the loops over shared lists go by index and removals during a tick pass leave null slots.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace ih {
namespace {
std::vector<Handle<Component>>& PendingStarts() {
    static std::vector<Handle<Component>> v;
    return v;
}
std::vector<Handle<GameObject>>& DestroyQueue() {
    static std::vector<Handle<GameObject>> v;
    return v;
}
std::vector<Handle<Component>>& ComponentDestroyQueue() {
    static std::vector<Handle<Component>> v;
    return v;
}
// The order fixes the list numbers: 0 for Update, 1 for FixedUpdate, 2 for LateUpdate, as the Run
// functions pass them to Walk.
constexpr uint8_t kListFlag[3] = {kTickUpdate, kTickFixed, kTickLate};

// Components of each tick list that have woken so far: every one of them may tick at once (a
// pool's clones all taken out), so the list makes room for them when they wake, not when that
// many are first enabled together in play.
size_t& Woken(int list) {
    static size_t woken[3] = {};
    return woken[list];
}
} // namespace

Lifecycle::TickList& Lifecycle::List(int i) {
    static TickList lists[3];
    return lists[i];
}

// Removed entries stay in items as nulls until compaction, so they are subtracted.
size_t Lifecycle::tickCount(int list) { return List(list).items.size() - List(list).holes; }

void Lifecycle::TickList::Add(Component* c, int list) {
    c->tickIndex(list) = int32_t(items.size());
    items.push_back(c);
}

void Lifecycle::TickList::Remove(Component* c, int list) {
    int32_t& i = c->tickIndex(list);
    // A negative index means the component isn't in this list, which lets DisableComponent call
    // Remove on all three lists without checking flags.
    if (i < 0) return;
    // Nulling the slot instead of erasing it keeps the other indices valid for a pass in progress.
    items[size_t(i)] = nullptr;
    i = -1;
    holes++;
    if (!walking) Compact(list);
}

// Closes the gaps in order and rewrites each stored index: [A, null, B] becomes [A, B], with B's
// index going from 2 to 1.
void Lifecycle::TickList::Compact(int list) {
    if (!holes) return;
    size_t w = 0;
    for (Component* c : items)
        if (c) {
            c->tickIndex(list) = int32_t(w);
            items[w++] = c;
        }
    items.resize(w);
    holes = 0;
}

void Lifecycle::EnableComponent(Component* c) {
    if (c->m_onEnabled) return;
    // Set before OnEnable runs, so a nested call to enable the same component returns at once, and
    // a disable from within OnEnable takes effect.
    c->m_onEnabled = true;
    for (int l = 0; l < 3; ++l)
        if (c->tickFlags() & kListFlag[l]) List(l).Add(c, l);
    if (!c->m_started) PendingStarts().push_back(c);
    c->OnEnable();
}

void Lifecycle::DisableComponent(Component* c) {
    if (!c->m_onEnabled) return;
    c->m_onEnabled = false;
    for (int l = 0; l < 3; ++l) List(l).Remove(c, l);
    c->OnDisable();
}

void Lifecycle::Activate(GameObject* go) {
    if (!go->activeInHierarchy() || go->m_destroyPending) return;
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < go->m_components.size(); ++i) {
        Component* c = go->m_components[i].get();
        if (!go->activeInHierarchy()) return;
        if (!c->m_awoken) {
            c->m_awoken = true;
            // Reserves twice the woken count when capacity falls short: with room for 2, the third
            // component to wake asks for 6.
            for (int l = 0; l < 3; ++l)
                if (c->tickFlags() & kListFlag[l])
                    if (++Woken(l) > List(l).items.capacity()) List(l).items.reserve(Woken(l) * 2);
            c->Awake();
        }
        // Awake may have switched off the component or its object, so both are checked again.
        if (c->m_enabled && go->activeInHierarchy()) EnableComponent(c);
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Activate(t->GetChild(i)->gameObject());
}

void Lifecycle::Deactivate(GameObject* go) {
    for (size_t i = 0; i < go->m_components.size(); ++i) {
        Component* c = go->m_components[i].get();
        // Routines stop before OnDisable, even for a component that was already disabled.
        Scheduler::Get().StopAllOf(c);
        DisableComponent(c);
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // A child whose own flag is off was inactive before this call, so nothing below it needs
        // ending.
        if (child->activeSelf()) Deactivate(child);
    }
}

void Lifecycle::RunPendingStarts() {
    auto& p = PendingStarts();
    // Starts may enable more components, which queue behind; walk by index.
    for (size_t i = 0; i < p.size(); ++i) {
        Component* c = p[i].Get();
        if (!c || c->m_started) continue;
        if (!c->isActiveAndEnabled()) continue; // stays pending until enabled again
        c->m_started = true;
        c->Start();
    }
    // Keep those still waiting (disabled before their first frame).
    size_t w = 0;
    // A disabled component is dropped here without loss, because EnableComponent queues it again
    // as long as it hasn't started. A component queued twice starts once, thanks to the m_started
    // check above.
    for (size_t i = 0; i < p.size(); ++i) {
        Component* c = p[i].Get();
        if (c && !c->m_started && c->m_onEnabled) p[w++] = p[i];
    }
    p.resize(w);
}

// Index walk over a list that callbacks may change: removals leave holes, filled after the pass.
void Lifecycle::Walk(int list, void (Component::*tick)()) {
    TickList& l = List(list);
    l.walking++;
    // The size is read anew at each step, so a component enabled during the pass is reached in it,
    // but ticks only if its Start has already run.
    for (size_t i = 0; i < l.items.size(); ++i)
        if (Component* c = l.items[i]; c && c->m_started) (c->*tick)();
    l.walking--;
    l.Compact(list);
}

void Lifecycle::RunUpdates() { Walk(0, &Component::Update); }
void Lifecycle::RunFixedUpdates() { Walk(1, &Component::FixedUpdate); }
void Lifecycle::RunLateUpdates() { Walk(2, &Component::LateUpdate); }

void Lifecycle::QueueDestroy(GameObject* go) {
    // The flag keeps an object from being queued twice.
    if (!go || go->m_destroyPending) return;
    go->m_destroyPending = true;
    DestroyQueue().push_back(go);
}

void Lifecycle::QueueDestroy(Component* c) {
    if (!c || c->m_destroyed) return;
    c->m_destroyed = true;
    ComponentDestroyQueue().push_back(c);
}

void Lifecycle::FlushDestroyed() {
    auto& cq = ComponentDestroyQueue();
    // OnDestroy may queue further components, and this loop picks them up. Those queued during the
    // object loop below wait for the next call.
    for (size_t i = 0; i < cq.size(); ++i)
        if (Component* c = cq[i].Get()) DestroyComponentNow(c);
    cq.clear();
    auto& q = DestroyQueue();
    for (size_t i = 0; i < q.size(); ++i)
        if (GameObject* go = q[i].Get()) DestroyNow(go);
    q.clear();
}

void Lifecycle::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    Scheduler::Get().StopAllOf(c);
    DisableComponent(c);
    // OnDestroy is paired with Awake: a component that never woke gets neither.
    if (c->m_awoken) c->OnDestroy();
    auto& v = go->m_components;
    auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
    // Erasing the owning pointer deletes the component, so c must not be used after this.
    if (it != v.end()) v.erase(it);
}

void Lifecycle::DestroyNow(GameObject* go) {
    go->m_destroyPending = true;
    // Children first, last child first, so that each leaves its parent's list cleanly.
    Transform* t = go->transform();
    while (t->childCount() > 0) DestroyNow(t->GetChild(t->childCount() - 1)->gameObject());
    for (auto& c : go->m_components) {
        Scheduler::Get().StopAllOf(c.get());
        DisableComponent(c.get());
    }
    // A second loop, so that every component of the object is disabled before the first OnDestroy
    // runs.
    for (auto& c : go->m_components)
        if (c->m_awoken) c->OnDestroy();
    Scheduler::Get().StopAllOf(t);
    // Leaving the parent's list is what lets the parent's loop over its children come to an end.
    if (t->parent()) {
        auto& sib = t->parent()->m_children;
        sib.erase(std::find(sib.begin(), sib.end(), t));
        t->m_parent = nullptr;
    }
    // Comes last, because the steps above still use the object and its transform.
    if (Scene* s = go->scene()) s->Erase(go);
}

} // namespace ih
