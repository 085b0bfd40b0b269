#pragma once
#include "engine/core/Component.h"

namespace ih {

/// Keeps its object (and the object's root) alive across scene loads.
class DDOL final : public Component {
    IH_COMPONENT(DDOL)
public:
    void Awake() override;
};

} // namespace ih
