/*
 * Moves the main camera along a straight line while turning it toward a point, one step per frame
 * in a coroutine.
 */
#include "game/menu/CameraTracking.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace ih {

Quat CameraTracking::Nlerp(const Quat& a, const Quat& b, float t) {
    // A quaternion and its negative are the same rotation, so flipping `b` on a negative dot
    // product keeps the mix on the shorter arc.
    const Quat end = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quat(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t,
                               a.z + (end.z - a.z) * t));
}

Routine CameraTracking::Fly(Vec3 from, Vec3 to, Vec3 lookAt) {
    float elapsed = 0;
    while (elapsed < kDuration) {
        const float t = elapsed / kDuration;
        if (Camera* camera = Camera::main()) {
            Transform* view = camera->transform();
            const Vec3 position = Math::Lerp(from, to, t);
            view->SetPosition(position);
            const Vec3 toTarget = lookAt - position;
            // With the camera practically on the target there is no direction to look along, so
            // the rotation is left alone.
            if (glm::dot(toTarget, toTarget) > 1e-8f)
                view->SetRotation(Nlerp(view->rotation(), Math::LookRotation(toTarget, Math::kUp), t));
        }
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
}

} // namespace ih
