#pragma once
// SDL's key positions as the engine's keys.

#include <SDL2/SDL_scancode.h>

#include "platform/input/Key.h"

namespace ib {

/// The engine key at keyboard position `code` (layout-independent, so WASD stays put); Key::None
/// for keys the engine does not name.
Key KeyFromScancode(SDL_Scancode code);

}  // namespace ib
