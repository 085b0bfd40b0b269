#pragma once

namespace ih {

/// An owner-driven state. Concrete states are shared single instances (a static Instance()); every
/// call receives the owner, and any fields a state has are scratch values recomputed per call.
template <class T>
class State {
public:
    virtual ~State() = default;
    virtual void EnterState(T* owner) = 0;
    virtual void ExitState(T* owner) = 0;
    virtual void UpdateState(T* owner) = 0;
};

/// Exit the old state, set the new one, enter it; update the current one on request.
template <class T>
class StateMachine {
public:
    explicit StateMachine(T* owner) : Owner(owner) {}

    /// Also when `newState` is already current: its ExitState then its EnterState run.
    void ChangeState(State<T>* newState) {
        if (m_currentState) m_currentState->ExitState(Owner);
        m_currentState = newState;
        newState->EnterState(Owner);
    }
    void UpdateMachine() {
        if (m_currentState) m_currentState->UpdateState(Owner);
    }
    /// Null before the first ChangeState.
    State<T>* currentState() const { return m_currentState; }

    T* const Owner;

private:
    State<T>* m_currentState = nullptr;
};

} // namespace ih
