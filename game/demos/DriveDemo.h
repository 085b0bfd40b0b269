#pragma once
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/MathUtil.h"
#include "game/framework/MonoCached.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ih {

class EntityCondition;
class InputHandler;
class PlayerHandler;
class Text;
class TruckData;

/// One drive demo run: metres driven along +z, projectiles fired and hits, dummies destroyed, the bot's
/// taps and how many of them gave the player a target, the last signed speed (km/h) and the
/// player truck's condition.
struct DriveFigures {
    float distance = 0;
    uint64_t shots = 0;
    uint64_t hits = 0;
    int defeated = 0;
    int taps = 0;
    int targeted = 0;
    float speedKmh = 0;
    float condition = 0;
};

/// The driving demo: the chase's player, input and camera on a long flat strip with target
/// dummies that keep turning up ahead of the truck, so that driving and shooting can be tried
/// without the road and the enemies. With --autoplay a small bot holds the forward boost button
/// and taps the nearest dummy in the fire area. Adds "drive" to the run report.
class DriveDemo final : public MonoCached {
    IH_COMPONENT(DriveDemo)
public:
    Handle<PlayerHandler> playerHandler;
    Handle<InputHandler> inputHandler;
    /// The player's truck when the run-time player data has none (no save loaded).
    std::shared_ptr<TruckData> truckData;
    /// Cloned `dummyCount` times at the start.
    TemplateRef dummyTemplate;
    int dummyCount = 4;
    /// Dummies stand this far to either side of the road's centre line, metres.
    float dummySideOffset = 9;
    /// A dummy left this far behind the truck (or destroyed) comes back this far ahead, metres.
    float recycleBehind = 30, placeAhead = 70;
    /// Metres between dummies placed at once.
    float dummySpacing = 25;
    /// Dummies drive along +z at this speed, m/s, so that the truck overtakes them slowly.
    float dummySpeed = 20;
    /// Condition of a dummy after every placement.
    float dummyCondition = 1500;
    /// Real seconds between two taps of the bot.
    float botTapInterval = 1.2f;
    /// Shows speed, distance and defeated dummies (optional).
    Handle<Text> readout;

    using Figures = DriveFigures;
    static const Figures& figures() { return s_figures; }

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;
    void CustomUpdate() override;

    /// What the demo does with the session events it stands in for: counts a defeated dummy, and
    /// shows the target's condition on its marker.
    static void CountDefeated();
    static void ShowTargetCondition();

private:
    void WakePools();
    void Place(EntityCondition* dummy, float z);
    Routine Bot();
    Routine BotTap(Vec2 at);

    std::vector<Handle<EntityCondition>> m_dummies;
    float m_startZ = 0;
    uint64_t m_startShots = 0;
    uint64_t m_startHits = 0;
    float m_nextZ = 0;
    int m_side = 1;
    static inline Figures s_figures;
};

} // namespace ih
