#pragma once
#include "engine/math/MathUtil.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace ih {

class Collider;
class Rigidbody;

/// What a Bullet collision object stands for; kept in its user index. Its user pointer is the
/// Collider that owns it (for a body: its first solid collider, or null while it has none).
enum ObjectKind : int { kKindNone = 0, kKindBody = 1, kKindStatic = 2, kKindTrigger = 3 };

/// The Bullet body of a Rigidbody, with the way back to it.
class BodyObject final : public btRigidBody {
public:
    BodyObject(Rigidbody* owner, btCollisionShape* shape)
        : btRigidBody(btRigidBodyConstructionInfo(1, nullptr, shape, btVector3(1, 1, 1))), owner(owner) {
        setUserIndex(kKindBody);
        setUserPointer(nullptr);
    }
    Rigidbody* const owner;
};

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

} // namespace ih
