#pragma once
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>

namespace ih {

/// The listener list of a widget (a button's onClick, a toggle's onValueChanged). Listeners run in
/// the order they were added, once per firing; a firing calls the listeners present when it began.
/// To bind an action to a button, RemoveAllListeners() and then AddListener() each action in order.
template <class... Args> class UiEvent {
public:
    /// Appends a listener; returns an id for RemoveListener.
    uint64_t AddListener(std::function<void(Args...)> f) { return m_event.Add(std::move(f)); }
    /// Appends obj->Method(args...) (allocates nothing once the list has its working size).
    template <auto Method, class T> void AddListener(T* obj) { m_event.template Add<Method>(obj); }
    void RemoveListener(uint64_t id) { m_event.Remove(id); }
    template <auto Method, class T> void RemoveListener(T* obj) { m_event.template Remove<Method>(obj); }
    void RemoveAllListeners() { m_event.RemoveAll(); }
    size_t listenerCount() const { return m_event.count(); }
    void Invoke(Args... a) { m_event.Invoke(a...); }

private:
    Event<Args...> m_event;
};

} // namespace ih
