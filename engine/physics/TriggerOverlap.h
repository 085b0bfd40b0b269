#pragma once

#include <LinearMath/btScalar.h>

class btCollisionShape;
class btTransform;

namespace ih {

/// Whether two shapes overlap, for trigger pairs: they only need a yes or no, so this skips the
/// contact points and depths a solid pair works out. Boxes and spheres only.
class TriggerOverlap {
public:
    /// Shapes `Test` answers for (boxes and spheres).
    static bool Supported(const btCollisionShape* shape);
    /// True when the two supported shapes at these world poses overlap, touch (surfaces within a
    /// fraction of a millimetre count as touching) or are at most `gap` metres apart.
    static bool Test(const btCollisionShape* a, const btTransform& poseA, const btCollisionShape* b,
                     const btTransform& poseB, btScalar gap = 0);
};

} // namespace ih
