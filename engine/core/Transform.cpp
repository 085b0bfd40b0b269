/*
 * Keeps the local pose as the source of truth and derives world rotation, position and matrix from
 * the parent chain on demand. Pose setters write local values and call MarkDirty, which pushes
 * staleness down the subtree and tells listeners; the Refresh functions pull values back up when a
 * getter finds its stale bit set. World-space setters first convert through the parent's inverse.
 * Reparenting moves the child link and the subtree's listener count together, because MarkDirty
 * relies on both.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace ih {

void Transform::MarkDirty(bool notify) {
    // A wholly stale transform's subtree is wholly stale already (see m_stale), so a change nobody
    // below listens to has nothing left to do there.
    if (notify && m_listenersBelow == 0) notify = false;
    // A notifying change walks on even when everything is stale, since listeners must hear of each
    // change and not just the first.
    if (m_stale == kStaleAll && !notify) return;
    m_stale = kStaleAll;
    // Called after the flags are set, so a listener that reads this world pose gets the new one.
    if (notify && m_listener) m_listener->OnTransformChanged();
    for (Transform* c : m_children) c->MarkDirty(notify);
}

void Transform::RefreshRotation() const {
    if (m_parent) {
        if (m_parent->m_stale & kStaleRotation) m_parent->RefreshRotation();
        // Normalising at each level keeps rounding errors from building up down a long chain.
        m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
    } else {
        m_worldRotation = m_localRotation;
    }
    m_stale &= uint8_t(~kStaleRotation);
}

void Transform::RefreshPosition() const {
    // The parent's matrix carries its scale, so the position comes from it rather than from the
    // parent's position and rotation.
    if (m_parent) {
        if (m_parent->m_stale & kStaleMatrix) m_parent->RefreshMatrix();
        m_worldPosition = Vec3(m_parent->m_matrix * Vec4(m_localPosition, 1));
    } else {
        m_worldPosition = m_localPosition;
    }
    m_stale &= uint8_t(~kStalePosition);
}

void Transform::RefreshMatrix() const {
    // Most transforms go stale only because a parent moved (a truck's parts, wheels' mounts): their
    // local matrix is the same as last time, so it is built only after a change of the local pose.
    if (m_localDirty) {
        m_local = glm::translate(Mat4(1), m_localPosition) * glm::mat4_cast(m_localRotation) *
                  glm::scale(Mat4(1), m_localScale);
        m_localDirty = false;
    }
    if (m_parent) {
        if (m_parent->m_stale & kStaleMatrix) m_parent->RefreshMatrix();
        m_matrix = m_parent->m_matrix * m_local;
    } else {
        m_matrix = m_local;
    }
    // Keeps the rule that a fresh matrix implies a fresh position; the parent's matrix is already
    // current here, so this goes no further up.
    if (m_stale & kStalePosition) RefreshPosition();
    m_inverseValid = false;
    m_stale &= uint8_t(~kStaleMatrix);
}

const Mat4& Transform::InverseMatrix() const {
    if (m_stale & kStaleMatrix) RefreshMatrix();
    // Several children placed in world space under one parent in a frame (a truck's wheels) each
    // need this parent's inverse; it is worked out once per change of the world matrix.
    if (!m_inverseValid) {
        m_inverse = glm::inverse(m_matrix);
        m_inverseValid = true;
    }
    return m_inverse;
}

// Finds the local pose that gives this world pose under the current parent; local scale is
// untouched. The inverse matrix undoes parent scale too: under an unrotated parent at x = 10 with
// scale 2, world x = 14 becomes local x = 2.
void Transform::SetWorld(const Vec3& p, const Quat& q, bool notify) {
    Quat nq = glm::normalize(q);
    if (m_parent) {
        m_localPosition = Vec3(m_parent->InverseMatrix() * Vec4(p, 1));
        m_localRotation = glm::normalize(glm::inverse(m_parent->rotation()) * nq);
    } else {
        m_localPosition = p;
        m_localRotation = nq;
    }
    m_localDirty = true;
    MarkDirty(notify);
}

// The half not given is read in world terms and converted back, so the local rotation is rewritten
// here as well.
void Transform::SetPosition(const Vec3& p) { SetWorld(p, rotation(), true); }
void Transform::SetRotation(const Quat& q) { SetWorld(position(), q, true); }
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) { SetWorld(p, q, true); }
void Transform::SetWorldPoseSilently(const Vec3& p, const Quat& q) { SetWorld(p, q, false); }

void Transform::SetLocalPosition(const Vec3& p) {
    m_localPosition = p;
    m_localDirty = true;
    MarkDirty(true);
}

void Transform::SetLocalRotation(const Quat& q) {
    // Must be unit length, as a root's world rotation is a plain copy of it.
    m_localRotation = glm::normalize(q);
    m_localDirty = true;
    MarkDirty(true);
}

void Transform::SetLocalScale(const Vec3& s) {
    m_localScale = s;
    m_localDirty = true;
    MarkDirty(true);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (Transform* p = m_parent; p; p = p->m_parent) s *= p->m_localScale;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& l) const { return Vec3(localToWorldMatrix() * Vec4(l, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& w) const {
    return Vec3(InverseMatrix() * Vec4(w, 1));
}
// With w = 0 the matrix's translation drops out; points use w = 1 to include it.
Vec3 Transform::TransformVector(const Vec3& l) const { return Vec3(localToWorldMatrix() * Vec4(l, 0)); }
Vec3 Transform::InverseTransformVector(const Vec3& w) const {
    return Vec3(InverseMatrix() * Vec4(w, 0));
}

void Transform::Translate(const Vec3& d, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vec3& e, Space space) {
    Quat r = Math::Euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(m_localRotation * r);
    else SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    // A target within about 1e-6 of the position gives no usable direction, so the rotation stays.
    if (glm::dot(d, d) > 1e-12f) SetRotation(Math::LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

// A transform counts as its own child, which also lets SetParent refuse parenting to itself.
bool Transform::IsChildOf(const Transform* a) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == a) return true;
    return false;
}

void Transform::SetChangeListener(Component* c) {
    // +1 for a first listener, -1 for removing it, 0 when one replaces another, so the counts
    // above change only when needed.
    const int change = int(c != nullptr) - int(m_listener != nullptr);
    m_listener = c;
    if (change != 0) CountListenersUp(change);
}

void Transform::CountListenersUp(int change) {
    for (Transform* t = this; t; t = t->m_parent)
        t->m_listenersBelow += change;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // A parent from the own subtree would close a loop, and walks such as root() would never end.
    if (newParent == m_parent || (newParent && newParent->IsChildOf(this))) return;
    // World values have to be read before the links change, as they depend on the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (m_parent) {
        auto& sib = m_parent->m_children;
        sib.erase(std::find(sib.begin(), sib.end(), this));
        if (m_listenersBelow != 0) m_parent->CountListenersUp(-m_listenersBelow);
    }
    m_parent = newParent;
    if (newParent) {
        newParent->m_children.push_back(this);
        if (m_listenersBelow != 0) newParent->CountListenersUp(m_listenersBelow);
    }
    if (worldPositionStays) {
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        // Divides by the parent's scale with its sign kept: world 6 under -2 gives 6 / 2 * -1 =
        // -3. The small constants avoid dividing by zero and make a zero scale count as positive.
        m_localScale = ws / glm::max(glm::abs(ps), Vec3(1e-6f)) * glm::sign(ps + Vec3(1e-12f));
        m_localDirty = true;
        SetWorld(wp, wr, true);
    } else {
        MarkDirty(true);
    }
    gameObject()->AfterReparent();
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return gameObject()->scene() ? gameObject()->scene()->RootIndexOf(gameObject()) : 0;
    auto& sib = m_parent->m_children;
    return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The index counts places after removal: moving A to 1 in A, B, C gives B, A, C. Clamping lets
    // SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, const_cast<Transform*>(this));
}

// Descends one name per level, taking the first match without going back to try a later sibling of
// the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->m_children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

} // namespace ih
