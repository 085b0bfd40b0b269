#pragma once
#include "engine/math/MathUtil.h"
#include "game/framework/GameEnums.h"

#include <memory>
#include <string>

namespace ih {

class DataReturnerBase;
class DataReturnersHolder;
class GameObject;
class GunAnglesData;
class GunData;
class ObjectPoolerBase;
class Transform;
struct TargetData;

/// What the three gun kinds share: the interface's stored values, the data look-up, the checks
/// before a volley and the aiming step of the turning guns.
struct GunCommon {
    /// The limits a gun without angle data uses: 180 / 60 / -20 / 0.
    static std::shared_ptr<GunAnglesData> DefaultAngles();
    /// The returner's copy for the code's name, or null; a missing one is reported once, here.
    static std::shared_ptr<GunData> LookUp(const std::shared_ptr<DataReturnerBase>& returner,
                                           GameEnums::GunDataType code, const GameObject* gun);
    /// Whether a gun may shoot this frame: it has gun data and, unless it is static (it fires along
    /// its mounting whatever the target), a live target. The first frame without one logs a single
    /// line (`reported` keeps it from repeating).
    static bool ReadyToFire(const std::shared_ptr<GunData>& data, const std::shared_ptr<TargetData>& target,
                            GameEnums::BattleType battleType, const GameObject* gun, bool& reported);
    /// The holder that last woke its returners, else the scene's (made on demand).
    static DataReturnersHolder* Returners();
    /// The battle-unit pool of the pool holder that last woke its pools, or null.
    static std::shared_ptr<ObjectPoolerBase> BattleUnitPool();

    /// Elevation of `d` above the holder's forward, degrees, positive on the holder's up side.
    static float Elevation(const Vec3& d, const Transform& headHolder);
    /// Whether the elevation lies strictly inside the limits (the bounds themselves are out).
    static bool ElevationAllowed(const GunAnglesData& angles, float elevation);
    /// Normalised linear interpolation of rotations along the shorter arc, t clamped to 0..1.
    static Quat Nlerp(const Quat& a, const Quat& b, float t);

    /// Measured angles of the last aiming step, degrees.
    struct AimResult {
        float elevation = 0;
        float yaw = 0;
        bool visible = false;
    };
    /// Turns the head holder (yaw) and the head (elevation) toward `aimPoint` at `speed` per second
    /// within the limits; `visible` tells whether the target lies inside them.
    static AimResult Aim(const Vec3& aimPoint, Transform& headHolderRoot, Transform& headHolder,
                         Transform& head, const GunAnglesData& angles, float speed);
};

} // namespace ih
