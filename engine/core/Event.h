#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace ih {

/// An ordered listener list. A firing calls exactly the listeners that were subscribed when it
/// began, in subscription order, even if listeners subscribe or unsubscribe others meanwhile.
/// Listeners bound to an object and member function (Bind) compare equal and unsubscribe by value,
/// and subscribing them allocates nothing once the list has grown to its working size.
template <class... Args>
class Event {
public:
    struct Listener {
        void* target = nullptr;
        void (*thunk)(void*, Args...) = nullptr;
        uint64_t id = 0;                  // lambdas: the id Add returned
        std::function<void(Args...)> fn; // lambdas only
        bool operator==(const Listener& o) const {
            return id ? id == o.id : (target == o.target && thunk == o.thunk);
        }
        void operator()(Args... a) const {
            if (thunk) thunk(target, a...);
            else fn(a...);
        }
    };

    /// A listener calling obj->Method(args...).
    template <auto Method, class T>
    static Listener Bind(T* obj) {
        Listener l;
        l.target = obj;
        l.thunk = [](void* t, Args... a) { (static_cast<T*>(t)->*Method)(a...); };
        return l;
    }

    void Add(const Listener& l) {
        m_listeners.push_back(l);
        KeepSnapshotRoom();
    }
    /// Adds a callable; returns an id for Remove(id).
    uint64_t Add(std::function<void(Args...)> f) {
        Listener l;
        l.id = ++s_nextId;
        l.fn = std::move(f);
        m_listeners.push_back(std::move(l));
        KeepSnapshotRoom();
        return m_listeners.back().id;
    }
    template <auto Method, class T>
    void Add(T* obj) {
        Add(Bind<Method>(obj));
    }
    /// Removes the last subscription equal to `l` (a second identical one stays).
    void Remove(const Listener& l) {
        for (size_t i = m_listeners.size(); i-- > 0;)
            if (m_listeners[i] == l) {
                m_listeners.erase(m_listeners.begin() + long(i));
                return;
            }
    }
    template <auto Method, class T>
    void Remove(T* obj) {
        Remove(Bind<Method>(obj));
    }
    void Remove(uint64_t id) {
        Listener l;
        l.id = id;
        Remove(l);
    }
    void RemoveAll() { m_listeners.clear(); }
    /// Makes room for `listeners` subscriptions and for one firing of that many, so that an owner
    /// made up front (a pooled object) allocates nothing when its listeners come in play.
    void Reserve(size_t listeners) {
        m_listeners.reserve(listeners);
        KeepSnapshotRoom();
    }
    size_t count() const { return m_listeners.size(); }

    void Invoke(Args... a) {
        if (m_listeners.empty()) return;
        // Snapshot into a buffer kept per nesting depth, so steady firing allocates nothing.
        std::vector<Listener>& snap = Scratch(m_depth++);
        snap.assign(m_listeners.begin(), m_listeners.end());
        for (size_t i = 0; i < snap.size(); ++i) snap[i](a...);
        snap.clear();
        m_depth--;
    }

private:
    // The first firing's snapshot grows with the list, when listeners subscribe (usually as their
    // objects are made), rather than at the first firing in play. Not while firing: the snapshot
    // holds the listener that is running.
    void KeepSnapshotRoom() {
        if (m_depth > 0) return;
        std::vector<Listener>& snap = Scratch(0);
        if (snap.capacity() < m_listeners.capacity()) snap.reserve(m_listeners.capacity());
    }
    std::vector<Listener>& Scratch(size_t depth) {
        while (m_scratch.size() <= depth) m_scratch.emplace_back();
        return m_scratch[depth];
    }
    std::vector<Listener> m_listeners;
    std::deque<std::vector<Listener>> m_scratch; // deque: growing keeps outer snapshots in place
    size_t m_depth = 0;
    static inline uint64_t s_nextId = 0;
};

} // namespace ih
