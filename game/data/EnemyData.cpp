/*
 * Registers the enemy asset type with the engine and does nothing more.
 */
#include "game/data/EnemyData.h"

#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_ASSET(EnemyData);

} // namespace ih
