/*
 * Passes the registry on to Animator, so that it can be registered.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"

namespace scramble {

void RegisterAnimComponents(ComponentRegistry& registry) {
    Animator::Register(registry);
}

}  // namespace scramble
