#pragma once
#include "engine/core/Object.h"
#include "game/framework/MonoCached.h"

#include <string>

namespace ih {

class Text;
class Truck;

/// Development read-out: a click on a truck picks it, and the text then shows its signed speed in
/// km/h followed by the truck object's name.
class SpeedKMH final : public MonoCached {
    IH_COMPONENT(SpeedKMH)
public:
    Handle<Text> speedMeter;
    /// The watched truck (authored, or picked by a click).
    Handle<Truck> truck;

    void VisitFields(FieldVisitor& v) override;
    void CustomUpdate() override;

private:
    std::string m_line;
};

} // namespace ih
