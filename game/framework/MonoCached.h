#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace ih {

/// Base of every component that takes part in the game's own frame-tick and physics-tick
/// dispatch. Enabling appends it to both process-wide lists, disabling removes it from both; the
/// scene's UpdateManager calls the lists in registration order.
class MonoCached : public Component {
public:
    /// Components called once per frame tick, in registration order (room for 1000 up front).
    static std::vector<MonoCached*>& customUpdates();
    /// Components called once per physics tick, in registration order.
    static std::vector<MonoCached*>& customFixedUpdates();

    virtual void CustomUpdate() {}
    virtual void CustomFixedUpdate() {}
    void CustomUpdatesCall() { CustomUpdate(); }
    void CustomFixedUpdatesCall() { CustomFixedUpdate(); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Removes the first occurrence; later entries shift down by one.
    static void RemoveFirst(std::vector<MonoCached*>& list, MonoCached* c);
};

} // namespace ih
