/*
 * Builds the process's one registry on the first call to Get.
 */
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

}  // namespace scramble
