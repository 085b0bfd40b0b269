/*
 * Keeps the two tick lists that components join when enabled and leave when disabled. A subclass
 * overriding OnEnable or OnDisable must call these versions too, or its registration goes wrong.
 */
#include "game/framework/MonoCached.h"

#include <algorithm>

namespace ih {

std::vector<MonoCached*>& MonoCached::customUpdates() {
    static std::vector<MonoCached*> v = [] {
        std::vector<MonoCached*> l;
        l.reserve(1000);
        return l;
    }();
    return v;
}

std::vector<MonoCached*>& MonoCached::customFixedUpdates() {
    static std::vector<MonoCached*> v = [] {
        std::vector<MonoCached*> l;
        l.reserve(1000);
        return l;
    }();
    return v;
}

void MonoCached::RemoveFirst(std::vector<MonoCached*>& list, MonoCached* c) {
    auto it = std::find(list.begin(), list.end(), c);
    // A component that is not listed is ignored, so removing it twice is harmless.
    if (it != list.end()) list.erase(it);
}

void MonoCached::OnEnable() {
    customUpdates().push_back(this);
    customFixedUpdates().push_back(this);
}

void MonoCached::OnDisable() {
    RemoveFirst(customUpdates(), this);
    RemoveFirst(customFixedUpdates(), this);
}

} // namespace ih
