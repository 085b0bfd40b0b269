/*
 * Passes each event to one process-wide listener, held as a plain pointer without ownership, so a
 * listener has to unsubscribe before it is destroyed or the next event would call through a
 * dangling pointer.
 */
#include "game/framework/SessionEvents.h"

#include "game/framework/ISessionListener.h"

namespace ih {

namespace {
ISessionListener* s_listener = nullptr;
} // namespace

void SessionEvents::Subscribe(ISessionListener* listener) {
    s_listener = listener;
}

void SessionEvents::Unsubscribe(ISessionListener* listener) {
    if (s_listener == listener) s_listener = nullptr;
}

ISessionListener* SessionEvents::listener() {
    return s_listener;
}

void SessionEvents::EnemyDefeated() {
    if (s_listener) s_listener->EnemyDefeated();
}

void SessionEvents::TargetConditionChanged() {
    if (s_listener) s_listener->TargetConditionChanged();
}

} // namespace ih
