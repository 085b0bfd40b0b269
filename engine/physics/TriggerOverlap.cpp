#include "engine/physics/TriggerOverlap.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btTransform.h>

namespace ih {
namespace {
// Slack on every comparison: shapes meeting face to face are touching whatever the rounding of
// their poses.
constexpr btScalar kTouch = btScalar(1e-5);
// Added to the rotation terms, so that nearly parallel edges (whose cross product is almost zero)
// cannot invent a gap out of rounding.
constexpr btScalar kParallel = btScalar(1e-6);

btVector3 HalfExtents(const btCollisionShape* s) {
    // Bullet keeps its margin inside the box: the full half size is the authored one.
    return static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
}

btScalar Radius(const btCollisionShape* s) {
    return static_cast<const btSphereShape*>(s)->getRadius();
}

// Separating-axis test of two oriented boxes: the three face normals of each, then the nine
// cross products of an edge of each.
bool BoxBox(const btTransform& ta, const btVector3& ea, const btTransform& tb, const btVector3& eb,
            btScalar slack) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3 r = A.transposeTimes(tb.getBasis());     // b's axes in a's frame
    const btVector3 t = (tb.getOrigin() - ta.getOrigin()) * A; // centre offset in a's frame
    btScalar ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            ar[i][j] = btFabs(r[i][j]) + kParallel;
    // b's bounds along a's axes: apart on one of them is apart; within a on all three is inside a,
    // the common case of a truck in a trigger, which needs no further axis.
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
        if (btFabs(t[i]) > ea[i] + rb + slack) return false;
        inside = inside && btFabs(t[i]) + rb <= ea[i];
    }
    if (inside) return true;
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
        const btScalar d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (btFabs(d) > ra + eb[j] + slack) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Axis: a's axis i crossed with b's axis j (not normalised: its length scales the gap).
            const btScalar ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
            const btScalar rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
            const btScalar d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            const btScalar length = btSqrt(btMax(btScalar(0), btScalar(1) - r[i][j] * r[i][j]));
            if (btFabs(d) > ra + rb + slack * length) return false;
        }
    }
    return true;
}

bool SphereBox(const btVector3& c, btScalar radius, const btTransform& tb, const btVector3& eb,
               btScalar slack) {
    const btVector3 local = (c - tb.getOrigin()) * tb.getBasis();
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        if (local[i] > eb[i])
            outside[i] = local[i] - eb[i];
        else if (local[i] < -eb[i])
            outside[i] = local[i] + eb[i];
    }
    const btScalar reach = radius + slack;
    return outside.length2() <= reach * reach;
}
} // namespace

bool TriggerOverlap::Supported(const btCollisionShape* s) {
    return s && (s->getShapeType() == BOX_SHAPE_PROXYTYPE || s->getShapeType() == SPHERE_SHAPE_PROXYTYPE);
}

bool TriggerOverlap::Test(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                          const btTransform& tb, btScalar gap) {
    const btScalar slack = btMax(gap, btScalar(0)) + kTouch;
    const bool boxA = a->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const bool boxB = b->getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (boxA && boxB) return BoxBox(ta, HalfExtents(a), tb, HalfExtents(b), slack);
    if (boxA) return SphereBox(tb.getOrigin(), Radius(b), ta, HalfExtents(a), slack);
    if (boxB) return SphereBox(ta.getOrigin(), Radius(a), tb, HalfExtents(b), slack);
    const btScalar reach = Radius(a) + Radius(b) + slack;
    return (ta.getOrigin() - tb.getOrigin()).length2() <= reach * reach;
}

} // namespace ih
