#pragma once
// What the windowed game does around each frame besides drawing and sound: the back key opens or
// closes the pause screen (the store's own back key and an ad card or the review prompt aside), F3
// switches the frame-rate readout, the pause buttons that only a window has are bound, and the
// player's camera settings reach the look stick and the camera. A replay of a windowed game runs
// these too, wherever it is played back, so that it does exactly what the window did.
#include "platform/scene/Ref.h"

namespace scramble {

class SceneObject;

class WindowedRules {
public:
    /// Right before Engine::Frame.
    void BeforeFrame();
    /// Right after it.
    void AfterFrame();

private:
    void BindPauseButtons();
    void ApplySettings();
    Ref<SceneObject> boundControls, boundMenu;
    bool storeWasOpen = false, cardWasUp = false;
};

}  // namespace scramble
