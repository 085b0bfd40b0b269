#include "game/session/PlayerSessionHandler.h"

// The session's state is header-only for now (see the header); the component's operations will
// be defined here.
