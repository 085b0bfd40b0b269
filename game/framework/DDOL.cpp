/*
 * Asks the engine, on waking, to carry this object through scene loads.
 */
#include "game/framework/DDOL.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_COMPONENT(DDOL);

void DDOL::Awake() { GameObject::DontDestroyOnLoad(gameObject()); }

} // namespace ih
