/*
 * Switches the scene's directional light between fixed presets of shadow mode and world rotation.
 * Awake finds the light by name once, and the presets all go through Adjust.
 */
#include "services/LightManager.h"

#include "platform/scene/Scene.h"

namespace scramble {

void LightManager::Awake() {
    if (SceneObject* light = Object().GetScene().Find("Directional Light"))
        directionalLight = light->GetComponent<Light>();
}

void LightManager::AdjustLightStart() {
    Adjust(LightShadows::None, {90, 0, 0});
}
void LightManager::AdjustLightJoining() {
    Adjust(LightShadows::Soft, {90, 0, 0});
}
void LightManager::AdjustLightRank() {
    Adjust(LightShadows::None, {0, 0, 0});
}

// If no object named "Directional Light" with a Light was found in Awake, every preset silently
// does nothing.
void LightManager::Adjust(LightShadows shadows, const Vec3& euler) {
    Light* light = directionalLight.Get();
    if (!light) return;
    light->shadows = shadows;
    light->GetTransform().SetEulerAngles(euler);
}

void LightManager::Register(ComponentRegistry& registry) {
    registry.Register<LightManager>("LightManager");
}

}  // namespace scramble
