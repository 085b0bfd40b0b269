#pragma once
#include "engine/input/KeyCode.h"

#include <SDL2/SDL_keycode.h>

namespace ih {

/// The engine's key for an SDL key symbol, KeyCode::None for keys the engine does not name.
KeyCode KeyFromSdl(SDL_Keycode key);

} // namespace ih
