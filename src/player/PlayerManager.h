#pragma once
// Owns the player's statistics (wins, money, level, experience, selected costume) and the avatar,
// the scene object "My Character", which every screen shows: the screens ask this manager to place it,
// switch its physics and controls, play a pose and show the screen's display objects.
#include <string>

#include "platform/scene/Template.h"
#include "shell/Constants.h"
#include "shell/MonoManager.h"

namespace scramble {

class Animator;
class OrbitingCamera;

class PlayerManager : public MonoManager<PlayerManager> {
public:
    // Authored.
    /// Starting level and experience of every run; never saved.
    int level = 1;
    int experience = 0;
    /// Display templates; the creation step replaces each with an instance (standObject...).
    TemplateRef standTemplate, crownTemplate, startBackgroundTemplate, joinBackgroundTemplate,
        confettiTemplate;

    // Live state.
    int winCount = 0;
    int money = 0;
    /// Id of the selected costume.
    std::string costumeKey = std::string(Constants::DefaultCostumeId);
    OrbitingCamera* orbitingCamera = nullptr;
    Ref<SceneObject> characterObject;
    Ref<SceneObject> standObject, crownObject, startBackground, joinBackground, confettiObject;
    bool playerIsChampion = false;
    Ref<SceneObject> currentCostumeObject;

    void Awake() override;

    /// experience / (level x 100), the fill of the experience bar.
    float ExpPercent() const;
    void SaveCostume(const std::string& id);
    void InstantiateCostume();
    void ShowConfetti();
    void ActiveAtCinematic(const Vec3& position);
    void ActiveAtJoining();
    void ActivePlayerAtMenu();
    void ActivePlayerAtStats();
    void ActivePlayerAtStage();
    void ActivePlayerAtChampion();
    /// The player won the final.
    void Champion();
    void AddExperience(int amount);
    bool IsEnough(int cost) const;
    void AddMoney(int amount);
    void DeductMoney(int amount);

    static void Register(ComponentRegistry& registry);

private:
    /// The animation controller of the avatar's costume body.
    Animator* AvatarAnimator() const;
    /// Stops the orbiting camera and puts it back to its load-time pose.
    void CameraOff();
    /// Makes the avatar's rigid body kinematic and at rest, and switches its controller off.
    void PhysicsOff();
};

}  // namespace scramble
