#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ih {

class ObjectPoolersHolder;
class PlayerHandler;

/// The menu scene's entry point: wakes the pools the preview truck is built from, then creates the
/// camera and the preview truck ("PlayerTruckPreset(Clone)") before the menu starts.
class CustomizationGameStateHandler final : public Component {
    IH_COMPONENT(CustomizationGameStateHandler)
public:
    Handle<PlayerHandler> playerHandler;
    Handle<ObjectPoolersHolder> objectPoolersHolder;

    /// Pools, camera, preview truck; an error line and nothing else when a handler is missing.
    void StartCustomization();

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
};

} // namespace ih
