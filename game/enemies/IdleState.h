#pragma once
#include "game/framework/StateMachine.h"

namespace ih {

class Enemy;

/// Holds an enemy still (roadblocks use it for a moment): brake drag 2 every frame, and no drive
/// or steering command, so the wheels keep their last ones. One shared instance.
class IdleState final : public State<Enemy> {
public:
    /// Linear drag while idle, 1/s.
    static constexpr float kIdleDrag = 2;

    IdleState();
    ~IdleState() override;
    static IdleState* Instance();

    void EnterState(Enemy*) override {}
    void ExitState(Enemy*) override {}
    void UpdateState(Enemy* enemy) override;

private:
    static inline IdleState* s_instance = nullptr;
};

} // namespace ih
