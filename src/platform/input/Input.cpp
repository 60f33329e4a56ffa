/*
 * Turns key changes that arrive between frames into a picture that stays fixed during a frame.
 * SetKey and TapKey write pending and pressed; BeginFrame turns those into held and down, which
 * the queries and masks read. ReplaceFrame overwrites held and down alone, so a BeginFrame after
 * it would undo it.
 */
#include "platform/input/Input.h"

namespace scramble {

Input* Input::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<Input>() : nullptr;
}

void Input::SetKey(Key key, bool isDown) {
    size_t i = size_t(key);
    if (isDown && !pending[i]) pressed[i] = true;
    pending[i] = isDown;
}

void Input::TapKey(Key key) {
    pressed[size_t(key)] = true;
}

void Input::BeginFrame() {
    for (size_t i = 0; i < held.size(); ++i) {
        down[i] = pressed[i];
        held[i] = pending[i] || pressed[i];
        // Cleared so that one press reads as down in a single frame; pending stays, which keeps a
        // key held until its release.
        pressed[i] = false;
    }
}

uint32_t Input::HeldMask() const {
    uint32_t mask = 0;
    // Escape is bit 0 and Space bit 1, so both held give 3.
    for (size_t i = 0; i < held.size(); ++i) mask |= uint32_t(held[i]) << i;
    return mask;
}

uint32_t Input::DownMask() const {
    uint32_t mask = 0;
    for (size_t i = 0; i < down.size(); ++i) mask |= uint32_t(down[i]) << i;
    return mask;
}

void Input::ReplaceFrame(uint32_t heldMask, uint32_t downMask) {
    for (size_t i = 0; i < held.size(); ++i) {
        held[i] = (heldMask >> i) & 1;
        down[i] = (downMask >> i) & 1;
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
