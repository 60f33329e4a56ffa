#pragma once
#include "platform/render/Light.h"
#include "shell/MonoManager.h"

namespace scramble {

/// Switches the directional light between the menu, joining and line-up set-ups.
class LightManager : public MonoManager<LightManager> {
public:
    // Live state.
    /// The light of the scene object "Directional Light", looked up at creation.
    Ref<Light> directionalLight;

    /// Creation step: finds the light.
    void Awake() override;
    /// Menu, statistics and champion screens: no shadows, pointing straight down (90, 0, 0).
    void AdjustLightStart();
    /// Joining screen and stages: soft shadows, pointing straight down (90, 0, 0).
    void AdjustLightJoining();
    /// Line-up: no shadows, pointing along the world forward axis (0, 0, 0).
    void AdjustLightRank();

    static void Register(ComponentRegistry& registry);

private:
    void Adjust(LightShadows shadows, const Vec3& euler);
};

}  // namespace scramble
