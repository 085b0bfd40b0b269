/*
 * Connects a component's on/off switch and its routines to the engine's lifecycle and scheduler. A
 * switch flipped before the component wakes, or on an inactive object, is only stored; otherwise
 * the matching callback path runs at once. Routines are filed under the component's address, which
 * is how they are later stopped as a group.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scheduler.h"

namespace ih {

// The scheduler knows the owner by its address, so its routines must be stopped before that
// address becomes invalid.
Component::~Component() { Scheduler::Get().StopAllOf(this); }

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject && m_gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    if (Lifecycle::callbacksSuspended() || !m_awoken || !m_gameObject->activeInHierarchy()) return;
    if (on) Lifecycle::EnableComponent(this);
    else Lifecycle::DisableComponent(this);
}

RoutineHandle Component::StartCoroutine(Routine&& r) {
    if (!m_gameObject || !m_gameObject->activeInHierarchy()) {
        Debug::LogWarning(std::string("Coroutine couldn't be started because the game object '") +
                          (m_gameObject ? m_gameObject->name() : std::string()) + "' is inactive!");
        return {};
    }
    return Scheduler::Get().Start(this, r.Release());
}

void Component::StopCoroutine(RoutineHandle h) { Scheduler::Get().Stop(h); }
void Component::StopAllCoroutines() { Scheduler::Get().StopAllOf(this); }

GameObject* fields::ObjectOf(Component* c) { return c ? c->gameObject() : nullptr; }

Component* fields::FindComponentByType(GameObject* go, const std::type_info&, Component* (*cast)(Component*)) {
    // The transform is tried before the listed components, so a search for plain Component returns
    // the transform.
    if (Component* t = cast(go->transform())) return t;
    for (auto& c : go->components())
        if (Component* m = cast(c.get())) return m;
    return nullptr;
}

} // namespace ih
