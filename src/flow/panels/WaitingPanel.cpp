/*
 * Opens as the base panel does and schedules no closing of its own.
 */
#include "flow/panels/WaitingPanel.h"

namespace scramble {

void WaitingPanel::Open() {
    BaseStaticPanel<WaitingPanel>::Open();
}

void WaitingPanel::Register(ComponentRegistry& registry) {
    registry.Register<WaitingPanel>("WaitingPanel");
}

}  // namespace scramble
