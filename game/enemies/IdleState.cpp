/*
 * Brakes an idling enemy's truck on each update; the first instance constructed claims the shared
 * slot, and Instance() makes a static one only while that slot is empty.
 */
#include "game/enemies/IdleState.h"

#include "game/enemies/Enemy.h"
#include "game/vehicle/Truck.h"

namespace ih {

IdleState::IdleState() {
    if (!s_instance) s_instance = this;
}

IdleState::~IdleState() {
    if (s_instance == this) s_instance = nullptr;
}

IdleState* IdleState::Instance() {
    if (!s_instance) {
        static IdleState shared;
        (void)shared;
    }
    return s_instance;
}

void IdleState::UpdateState(Enemy* enemy) {
    if (Truck* truck = enemy->truck.Get()) truck->StopTruck(kIdleDrag);
}

} // namespace ih
