/*
 * Keeps the joystick's raw input inside the unit circle and applies the dead zone and snapping to
 * one axis.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

namespace scramble {

void Joystick::SetInput(float x, float y) {
    float len = std::sqrt(x * x + y * y);
    // Dividing both axes keeps the direction: (3, 4) becomes (0.6, 0.8).
    if (len > 1) {
        x /= len;
        y /= len;
    }
    input = {x, y};
}

float Joystick::Snapped(float v, bool snap) const {
    if (std::fabs(v) < deadZone) return 0;
    if (!snap) return v;
    return v > 0 ? 1.0f : -1.0f;
}

}  // namespace scramble
