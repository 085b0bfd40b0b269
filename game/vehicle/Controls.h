#pragma once
#include "engine/core/Object.h"

namespace ih {

class Button;
class FieldVisitor;
class RectTransform;

/// The chase screen's control widgets, filled in the scene as part of the chase UI holder. The
/// two areas are invisible rectangles (no raycast target, so touches on them reach the game).
struct Controls {
    /// Touches here move the seek point sideways to the ground under the finger.
    Handle<RectTransform> moveArea;
    /// Touches here pick the first tracking group's target.
    Handle<RectTransform> fireArea;
    /// Act while held.
    Handle<Button> forwardBoost;
    Handle<Button> backwardBoost;
    /// Stops the truck.
    Handle<Button> parkingBrake;

    void VisitFields(FieldVisitor& v);
};

} // namespace ih
