#include "platform/input/Input.h"

namespace scramble {

Input* Input::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<Input>() : nullptr;
}

void Input::SetKey(Key key, bool pressed) { pending[size_t(key)] = pressed; }

void Input::TapKey(Key key) { taps[size_t(key)] = true; }

void Input::BeginFrame() {
    for (size_t i = 0; i < held.size(); ++i) {
        bool now = pending[i] || taps[i];
        down[i] = now && !held[i];
        held[i] = now;
        taps[i] = false;
    }
}

bool Input::GetButtonDown(std::string_view button) const {
    if (button == "Jump") return GetKeyDown(Key::Space);
    if (button == "Cancel") return GetKeyDown(Key::Escape);
    return false;
}

bool Input::GetButton(std::string_view button) const {
    if (button == "Jump") return GetKey(Key::Space);
    if (button == "Cancel") return GetKey(Key::Escape);
    return false;
}

}  // namespace scramble
