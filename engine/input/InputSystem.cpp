/*
 * Applies the queued input events by calling Input::Update from PollInput.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace ih {

void InputSystem::PollInput() {
    Input::Update();
}

} // namespace ih
