#pragma once
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/MathUtil.h"
#include "game/framework/GameEnums.h"
#include "game/framework/MonoCached.h"

#include <memory>
#include <string>
#include <vector>

namespace ih {

class Truck;
class TruckData;

/// The truck test yard: every body model with every fire point type, set up from the pools with
/// the guns of `truckData`. Headless (or with `driveInWindow`) they are launched on parallel lanes
/// and driven straight at full drive, and in a window the main camera follows the pack; without
/// `driveInWindow` a window shows them standing in rows. Adds
/// "garage" to the run report: per model and fire point type whether roll and pitch stayed within
/// the truck's clamp, and the signed speed at the end.
class Garage final : public MonoCached {
    IH_COMPONENT(Garage)
public:
    /// The truck object each combination is built from.
    TemplateRef truckTemplate;
    /// Drive type, power and guns of every truck; body and fire point type are replaced.
    std::shared_ptr<TruckData> truckData;
    /// Metres between driving lanes (along x).
    float laneSpacing = 7;
    /// Metres between standing trucks in a window (x between fire point types, z between models).
    Vec2 standingSpacing{6, 11};
    /// Drive input while driving, 0..1.
    float driveInput = 1;
    /// Drive in a window too instead of standing.
    bool driveInWindow = false;
    /// Where the following camera sits and looks, relative to the middle of the driving pack
    /// (metres, world axes).
    Vec3 cameraOffset{0, 45, -75};
    Vec3 cameraLookAhead{0, 0, 30};

    /// One combination's figures, kept for the report after the scene is gone.
    struct Figures {
        std::string truck, firePoint;
        bool setUp = false;
        /// Largest |roll| and |pitch| seen after a physics step, degrees.
        float maxRoll = 0, maxPitch = 0;
        float speedKmh = 0;
    };
    static const std::vector<Figures>& figures() { return s_figures; }
    /// Roll or pitch that the clamp holds the truck to, degrees.
    static float TiltLimitDegrees();

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void CustomUpdate() override;
    void CustomFixedUpdate() override;

private:
    void WakePools(size_t trucks);
    bool Driving() const;
    void FollowWithCamera();

    std::vector<Handle<Truck>> m_trucks;
    static inline std::vector<Figures> s_figures;
};

} // namespace ih
