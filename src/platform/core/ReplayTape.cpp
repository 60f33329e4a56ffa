/*
 * Holds one process-wide tape pointer, null until set, and never deletes it.
 */
#include "platform/core/ReplayTape.h"

namespace scramble {

namespace {
ReplayTape* gCurrent = nullptr;
}

ReplayTape* ReplayTape::Current() {
    return gCurrent;
}

void ReplayTape::SetCurrent(ReplayTape* tape) {
    gCurrent = tape;
}

}  // namespace scramble
