#pragma once
// The game manager is placed in the game scene (it is the one manager not made from a template). Its
// creation step registers it and creates the other managers in a fixed order; its start step opens
// the main menu. Place it after the avatar, the camera and the light in the scene template: those
// must be active before the managers that look them up are created.
#include "platform/render/Camera.h"
#include "shell/MonoManager.h"

namespace scramble {

class GameManager : public MonoManager<GameManager> {
public:
    /// The game manager stands in the game scene; no template of its own makes it.
    static constexpr std::string_view TemplateFolder = "";
    // Authored on the scene's game manager.
    /// Shortens the joining screen's waits and the rank manager's wait after the player's arrival.
    bool isTesting = false;
    /// Parent of every manager created from a template.
    Ref<SceneObject> managerParent;
    /// Parent of every panel created from a template.
    Ref<SceneObject> panelParent;
    /// The camera that renders every panel.
    Ref<Camera> uiCamera;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// The manager names in the order the start-up sequence creates them (the kinds registered).
    static std::vector<std::string> StartupOrder();

    static void Register(ComponentRegistry& registry);
    /// Set by ConfirmQuit; the front end ends the run when it sees it.
    bool QuitRequested() const { return quitRequested; }

private:
    /// Ends the application. Nothing calls it yet.
    void ConfirmQuit();
    bool quitRequested = false;
};

}  // namespace scramble
