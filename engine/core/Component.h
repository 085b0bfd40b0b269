#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace ih {

class GameObject;
class Transform;
class FieldVisitor;
class Collider;
struct Collision;

/// Engine-driven per-frame callbacks a component asks for (see Component::UseTicks).
enum TickFlags : uint8_t { kTickNone = 0, kTickUpdate = 1, kTickFixed = 2, kTickLate = 4 };

/// A piece of behaviour or data on a GameObject. Lifecycle, in this order everywhere: Awake (once,
/// when its object is first active), OnEnable, Start (before its first tick), ticks, OnDisable,
/// OnDestroy (once, if it ever woke).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    /// Whether this component itself is switched on (its object may still be inactive).
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Registered type name (the "type" of its JSON entry).
    virtual const char* typeName() const = 0;
    /// A key unique to this component's exact class (see IH_COMPONENT): lets GetComponent of a
    /// final class compare keys instead of casting.
    virtual const void* typeKey() const { return nullptr; }
    /// Declares the authored fields once; the same declaration loads, saves and clones them.
    virtual void VisitFields(FieldVisitor& v) {}

    virtual void Awake() {}
    /// On an object built ahead, asleep, into a scene that is still loading (a pool filled behind
    /// the menu): starts loading, off the main thread, what Awake will load, so that waking it
    /// later does not wait. Changes nothing the game can see; Awake still runs as usual.
    virtual void PrepareAhead() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// After every code-driven change of this object's world pose (or an ancestor's), for
    /// components that registered through Transform::SetChangeListener.
    virtual void OnTransformChanged() {}

    virtual void OnCollisionEnter(const Collision& c) {}
    virtual void OnCollisionExit(const Collision& c) {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}

    /// Starts a routine owned by this component; it runs at once until its first wait. The
    /// routine ends early when the component's object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine&& r);
    void StopCoroutine(RoutineHandle h);
    void StopAllCoroutines();

    /// Shorthands for gameObject()->GetComponent<T>() and friends (defined in GameObject.h).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Engine bookkeeping.
    bool awoken() const { return m_awoken; }
    bool started() const { return m_started; }
    uint8_t tickFlags() const { return m_tickFlags; }
    uint32_t& routineListHead() { return m_routineHead; }
    int32_t& tickIndex(int list) { return m_tickIndex[list]; }

protected:
    /// Opt in to engine ticks (constructor only). Most game components use MonoCached instead.
    void UseTicks(uint8_t flags) { m_tickFlags = flags; }

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnabled = false; // OnEnable ran and OnDisable has not yet
    bool m_destroyed = false;
    uint8_t m_tickFlags = kTickNone;
    uint32_t m_routineHead = ~0u;
    int32_t m_tickIndex[3] = {-1, -1, -1};
};

/// Declares the registered type name and the class key inside a component class body.
#define IH_COMPONENT(Type)                                                                                   \
public:                                                                                                      \
    static constexpr const char* kTypeName = #Type;                                                          \
    const char* typeName() const override {                                                                  \
        return kTypeName;                                                                                    \
    }                                                                                                        \
    using ComponentClass = Type;                                                                             \
    /* One object per class for the whole program, whichever library asks. */                                \
    static const void* ClassKey() {                                                                          \
        static char key;                                                                                     \
        return &key;                                                                                         \
    }                                                                                                        \
    const void* typeKey() const override {                                                                   \
        return ClassKey();                                                                                   \
    }                                                                                                        \
                                                                                                             \
private:

} // namespace ih
