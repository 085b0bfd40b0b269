#pragma once
#include "game/framework/GameEnums.h"
#include "game/framework/StateMachine.h"

#include <unordered_map>

namespace ih {

class Enemy;

/// Which driving state belongs to which follow type. Filled once per chase by the enemy handler.
class EnemyStateDictionary {
public:
    static inline std::unordered_map<GameEnums::EnemyFollowType, State<Enemy>*> stateDictionary;

    /// Replaces the map with PathFollow -> PathFollowState and PlayerFollow -> PlayerFollowState.
    static void CreateStateDictionary();
    /// The state of a follow type, or null when the map has none for it.
    static State<Enemy>* StateFor(GameEnums::EnemyFollowType followType);
};

} // namespace ih
