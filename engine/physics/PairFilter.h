#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace ih {

/// Decides which Bullet objects may form a contact pair: their layers must collide (the
/// collision matrix, carried in the proxies' group and mask); a solid pair needs a dynamic body
/// on one side; a trigger pair needs a body (kinematic counts) on one side; and nothing pairs
/// with another part of its own body.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

} // namespace ih
