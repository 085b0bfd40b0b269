/*
 * Stateless helpers the guns call around a volley: finding tuning data, deciding whether to shoot
 * and turning toward a target. Failed look-ups give null and a log line, and ReadyToFire then
 * answers false for that null, so a gun without data stays silent instead of failing. Aim combines
 * the angle helpers below it in one step per frame, using the frame's delta time.
 */
#include "game/weapons/GunCommon.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/data/DataReturnersHolder.h"
#include "game/data/GunAnglesData.h"
#include "game/data/GunData.h"
#include "game/framework/TargetData.h"
#include "game/pools/ObjectPoolersHolder.h"

#include <cmath>
#include <string>

namespace ih {

namespace {
std::string NameOf(const GameObject* gun) {
    return gun ? gun->name() : std::string("gun");
}
} // namespace

std::shared_ptr<GunAnglesData> GunCommon::DefaultAngles() {
    // A fresh one each time: a gun may have its limits edited without touching another's.
    return std::make_shared<GunAnglesData>();
}

// An entry of another type than GunData counts as missing. A code without a name is logged as its
// number.
std::shared_ptr<GunData> GunCommon::LookUp(const std::shared_ptr<DataReturnerBase>& returner,
                                           GameEnums::GunDataType code, const GameObject* gun) {
    const std::string_view tag = EnumToName(code);
    if (returner) {
        auto it = returner->DataDictionary.find(tag);
        if (it != returner->DataDictionary.end())
            if (auto data = std::dynamic_pointer_cast<GunData>(it->second)) return data;
    }
    Debug::LogError(NameOf(gun) + " has no gun data " +
                    (tag.empty() ? std::to_string(int(code)) : std::string(tag)) +
                    (returner ? " in " + returner->name() : std::string(" (no gun data returner)")) +
                    "; it will not fire");
    return nullptr;
}

// The caller keeps `reported` between frames. If the target is missing for ten frames, the first
// one warns and the other nine are silent; the next ready frame clears the flag, so a later loss
// warns again.
bool GunCommon::ReadyToFire(const std::shared_ptr<GunData>& data, const std::shared_ptr<TargetData>& target,
                            GameEnums::BattleType battleType, const GameObject* gun, bool& reported) {
    // Missing gun data was reported when it was looked up.
    if (!data) return false;
    if (battleType == GameEnums::BattleType::Tracking && (!target || !target->target_rigidbody)) {
        if (!reported)
            Debug::LogWarning(NameOf(gun) + " was told to fire without a target; it holds its fire");
        reported = true;
        return false;
    }
    reported = false;
    return true;
}

DataReturnersHolder* GunCommon::Returners() {
    if (DataReturnersHolder* woken = Data::dataReturnersHolder()) return woken;
    return DataReturnersHolder::Instance();
}

std::shared_ptr<ObjectPoolerBase> GunCommon::BattleUnitPool() {
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    return holder ? holder->BattleUnitPooler : nullptr;
}

// Any sideways part of `d` is ignored. Equal up and forward parts give 45 degrees; a target behind
// and above gives more than 90, as up 1 and forward -1 make 135.
float GunCommon::Elevation(const Vec3& d, const Transform& headHolder) {
    const float up = glm::dot(d, headHolder.up());
    const float fwd = glm::dot(d, headHolder.forward());
    if (up == 0.f && fwd == 0.f) return 0.f;
    return std::atan2(up, fwd) * Math::kRad2Deg;
}

bool GunCommon::ElevationAllowed(const GunAnglesData& angles, float elevation) {
    return float(angles.HeadMinAngle) < elevation && elevation < float(angles.HeadMaxAngle);
}

Quat GunCommon::Nlerp(const Quat& a, const Quat& b, float t) {
    t = Math::Clamp01(t);
    // A quaternion and its negative are the same rotation; flipping the sign when the dot product
    // is negative avoids the long way round.
    Quat to = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(
        Quat(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t, a.z + (to.z - a.z) * t));
}

GunCommon::AimResult GunCommon::Aim(const Vec3& aimPoint, Transform& headHolderRoot, Transform& headHolder,
                                    Transform& head, const GunAnglesData& angles, float speed) {
    AimResult r;
    // Both projections and both angles are taken before anything turns, so the head's step uses
    // the holder's orientation from the start of the call. Yaw is measured from the root, which
    // keeps the limit fixed to the mounting however far the holder has turned.
    const Vec3 d = aimPoint - headHolder.position();
    const Vec3 up = headHolder.up();
    const Vec3 dXZ = Math::ProjectOnPlane(d, up);
    const Vec3 dZY = Math::ProjectOnPlane(d, headHolder.right());
    r.elevation = Elevation(dZY, headHolder);
    r.yaw = Math::Angle(dXZ, headHolderRoot.forward());
    if (r.yaw < float(angles.HeadHolderMaxAngle)) {
        // At speed 5 and a 0.02 s frame, t is 0.1, a tenth of the remaining turn; a long frame
        // stops at 1 and cannot overshoot.
        const float t = Math::Clamp01(Time::deltaTime() * speed);
        // A target straight above or below leaves no heading to look along, so the holder keeps
        // its rotation.
        if (glm::dot(dXZ, dXZ) > 1e-10f)
            headHolder.SetRotation(Nlerp(headHolder.rotation(), Math::LookRotation(dXZ, up), t));
        // Outside the elevation limits the holder has still turned, but the head holds still and
        // `visible` stays false.
        if (ElevationAllowed(angles, r.elevation)) {
            if (glm::dot(dZY, dZY) > 1e-10f)
                head.SetRotation(Nlerp(head.rotation(), Math::LookRotation(dZY, up), t));
            r.visible = true;
        }
    }
    return r;
}

} // namespace ih
