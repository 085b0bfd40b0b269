#pragma once
#include "engine/math/AnimationCurve.h"
#include "game/data/Data.h"

#include <string>

namespace ih {

/// One tuning of a gun (one per gun data code and gun family; guns ask for it by the code's name).
class GunData final : public Data {
    IH_ASSET(GunData)
public:
    /// Pool tag of the projectile taken from the battle-unit pool. A rocket gun whose tag contains
    /// "RocketStatic" aims with lead.
    std::string battleUnit;
    /// Pause between two volleys in seconds (smaller fires faster), > 0.
    float rateofFire = 1.f;
    /// Per-second factor of the turn toward the target (turn step = frame time x this).
    float targetingSpeed = 1.f;
    /// Spread pattern, evaluated at the game time (seconds) of the next allowed shot; its wrap
    /// modes decide the pattern once the game time is past the last key.
    AnimationCurve spreadCurve;
    /// Degrees per unit of the curve's value: their product is the spread angle.
    float spreadForce = 0.f;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ih
