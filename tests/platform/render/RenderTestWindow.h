#pragma once
// A hidden window with a GL context for the renderer's tests. Without a display it uses SDL's
// offscreen driver, which renders through EGL with no X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window/GameWindow.h"

namespace scramble::testing {

inline bool OpenTestWindow(GameWindow& window, int w = 640, int h = 360) {
    const char* display = std::getenv("DISPLAY");
    if (!std::getenv("SDL_VIDEODRIVER") && (!display || !*display)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig config;
    config.hidden = true;
    config.width = w;
    config.height = h;
    config.vsync = false;
    std::string error;
    bool ok = window.Open(config, error);
    if (!ok) ADD_FAILURE() << "no window: " << error;
    return ok;
}

}  // namespace scramble::testing
