#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"

#include <string>

namespace ih {

class Image;
class Text;

/// Shows on the brake button whether the parking brake of the player's truck is latched: the
/// button glows and its lamp child lights while the truck is held, and goes back to its authored
/// look once a boost releases it.
class ParkingBrakeLamp final : public Component {
    IH_COMPONENT(ParkingBrakeLamp)
public:
    /// Button colour while the brake is latched.
    Color latchedColor{1, 0.32f, 0.22f, 1};
    /// Child object lit while latched (a lamp or an "ON" tag), by path; "" = none.
    std::string lampPath = "Lamp";

    /// Whether the player's truck is held by its parking brake now.
    static bool Latched();
    /// What the lamp showed at its last frame.
    bool shown() const { return m_shown; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

private:
    void Show(bool latched);

    Handle<Image> m_image;
    Handle<GameObject> m_lamp;
    Color m_idleColor{1, 1, 1, 1};
    bool m_shown = false;
};

} // namespace ih
