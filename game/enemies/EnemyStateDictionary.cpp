/*
 * Builds the shared table from follow type to driving state, then answers lookups from it; before
 * it is built, lookups return null.
 */
#include "game/enemies/EnemyStateDictionary.h"

#include "game/enemies/PathFollowState.h"
#include "game/enemies/PlayerFollowState.h"

namespace ih {

void EnemyStateDictionary::CreateStateDictionary() {
    std::unordered_map<GameEnums::EnemyFollowType, State<Enemy>*> fresh;
    fresh.reserve(5);
    fresh[GameEnums::EnemyFollowType::PathFollow] = PathFollowState::Instance();
    fresh[GameEnums::EnemyFollowType::PlayerFollow] = PlayerFollowState::Instance();
    stateDictionary = std::move(fresh);
}

State<Enemy>* EnemyStateDictionary::StateFor(GameEnums::EnemyFollowType followType) {
    // Uses find because operator[] would insert a null entry for an unknown type.
    auto it = stateDictionary.find(followType);
    return it == stateDictionary.end() ? nullptr : it->second;
}

} // namespace ih
