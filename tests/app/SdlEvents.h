#pragma once
// Input pushed into SDL's own queue, so that it takes the window's real path: event -> pointer or key
// -> interface or Input -> the game.
#include <SDL.h>
#include <gtest/gtest.h>

namespace scramble::testing {

/// A left mouse button press or release, or (SDL_MOUSEMOTION) a drag with it held, at window pixels.
inline void PushMouse(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = int(x), e.motion.y = int(y), e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT, e.button.x = int(x), e.button.y = int(y);
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

inline void PushKey(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace scramble::testing
