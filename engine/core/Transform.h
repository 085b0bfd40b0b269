#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ih {

enum class Space { World, Self };

/// Position, rotation and scale of a GameObject, relative to its parent, with ordered children.
/// The world pose is cached and refreshed lazily after a change anywhere above: the world rotation,
/// the world position and the world matrix each only when asked for, so that reading a direction
/// never builds matrices up the chain.
class Transform final : public Component {
    IH_COMPONENT(Transform)
public:
    /// World position in metres.
    Vec3 position() const {
        if (m_stale & kStalePosition) RefreshPosition();
        return m_worldPosition;
    }
    void SetPosition(const Vec3& p);
    /// World rotation (unit quaternion; a non-unit one is normalised on the way in).
    Quat rotation() const {
        if (m_stale & kStaleRotation) RefreshRotation();
        return m_worldRotation;
    }
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    /// World Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Math::Euler(e)); }

    Vec3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vec3& p);
    Quat localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return Math::EulerAngles(m_localRotation); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Math::Euler(e)); }
    Vec3 localScale() const { return m_localScale; }
    void SetLocalScale(const Vec3& s);
    /// Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Math::kForward; }
    Vec3 right() const { return rotation() * Math::kRight; }
    Vec3 up() const { return rotation() * Math::kUp; }
    /// Turns the object so that its forward is `f` (up kept as close to world up as possible).
    void SetForward(const Vec3& f) { SetRotation(Math::LookRotation(f, Math::kUp)); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Rotation only (no scale): local direction to world.
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    /// Rotation and scale: local vector to world.
    Vec3 TransformVector(const Vec3& local) const;
    Vec3 InverseTransformVector(const Vec3& world) const;
    const Mat4& localToWorldMatrix() const {
        if (m_stale & kStaleMatrix) RefreshMatrix();
        return m_matrix;
    }
    Mat4 worldToLocalMatrix() const { return InverseMatrix(); }

    void Translate(const Vec3& d, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Math::kUp);

    Transform* parent() const { return m_parent; }
    Transform* root();
    /// Moves under `parent` (null: scene root). With worldPositionStays the world pose is kept,
    /// otherwise the local pose is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(m_children.size()); }
    Transform* GetChild(int index) const { return m_children[size_t(index)]; }
    /// Makes room for `count` children, so that parenting objects here later (a pooled part
    /// mounted in play) allocates nothing.
    void ReserveChildren(int count) { m_children.reserve(size_t(count > 0 ? count : 0)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(int(1 << 30)); }
    /// Child by name or by slash-separated path ("Body/Wheels"), or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    /// One component told after each code-driven change of this world pose (a rigid body).
    void SetChangeListener(Component* c);
    /// Writes a simulated pose without telling the listener (the physics write-back).
    void SetWorldPoseSilently(const Vec3& p, const Quat& q);

private:
    friend class GameObject;
    friend class Lifecycle;
    // What of the world pose is out of date. A refresh of one part brings the same part (or, for
    // the position, the parent's matrix) up to date all the way up, so a part stale here is stale
    // in the whole subtree too; the world matrix is never fresher than the position.
    enum : uint8_t {
        kStaleRotation = 1,
        kStalePosition = 2,
        kStaleMatrix = 4,
        kStaleAll = kStaleRotation | kStalePosition | kStaleMatrix,
    };
    void MarkDirty(bool notify);
    /// Adds `change` to the listener count of this transform and every one above it.
    void CountListenersUp(int change);
    void RefreshRotation() const;
    void RefreshPosition() const;
    void RefreshMatrix() const;
    const Mat4& InverseMatrix() const;
    void SetWorld(const Vec3& p, const Quat& q, bool notify);

    Vec3 m_localPosition{0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Component* m_listener = nullptr;
    // Transforms with a listener in this subtree, this one included. A subtree left by an object
    // destroyed in place stays counted above it: too many only costs a walk, too few would lose a
    // change.
    int m_listenersBelow = 0;

    mutable uint8_t m_stale = kStaleAll;
    mutable bool m_localDirty = true; // m_local is out of date with the local pose
    mutable Mat4 m_local{1};
    mutable bool m_inverseValid = false; // m_inverse is the inverse of the current m_matrix
    mutable Mat4 m_inverse{1};
    mutable Vec3 m_worldPosition{0};
    mutable Quat m_worldRotation{1, 0, 0, 0};
    mutable Mat4 m_matrix{1};
};

} // namespace ih
