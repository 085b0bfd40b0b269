#include "game/framework/UpdateManager.h"

#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/MonoCached.h"

namespace ih {

IH_REGISTER_COMPONENT(UpdateManager);

void UpdateManager::Awake() { Application::SetTargetFrameRate(targetFrameRate); }

// Both walks re-read the length before every step: a component enabled during the pass is called
// in the same pass, and one that leaves shifts the rest down (its successor misses this pass).
void UpdateManager::Update() {
    auto& list = MonoCached::customUpdates();
    for (size_t i = 0; i < list.size(); ++i) list[i]->CustomUpdatesCall();
}

void UpdateManager::FixedUpdate() {
    auto& list = MonoCached::customFixedUpdates();
    for (size_t i = 0; i < list.size(); ++i) list[i]->CustomFixedUpdatesCall();
}

} // namespace ih
