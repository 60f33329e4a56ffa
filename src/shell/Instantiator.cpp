/*
 * Turns a class name into a copy of its template, placed under the parent that the game manager
 * holds for that kind, and gives panels their camera.
 */
#include "shell/Instantiator.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "shell/GameManager.h"

namespace scramble {

namespace {
// The folder and type are simply joined, so "Panels/" and "MainMenuPanel" give
// "Panels/MainMenuPanel". A null parent is passed on as no parent transform.
SceneObject* Create(std::string_view folder, std::string_view type, SceneObject* parent) {
    std::string path = std::string(folder) + std::string(type);
    auto made = Engine::Current().Templates().Instantiate(path, parent ? &parent->transform : nullptr);
    if (!made) {
        Log::Diag("shell", "cannot create " + std::string(type) + ": " + made.Message());
        return nullptr;
    }
    made.Value()->name = std::string(type);
    return made.Value();
}

SceneObject* Parent(Ref<SceneObject> GameManager::*which) {
    // Existing, not Instance: Instance would call CreateManager, which comes back here for the
    // parent and would never end.
    GameManager* gm = GameManager::Existing();
    return gm ? (gm->*which).Get() : nullptr;
}
}  // namespace

SceneObject* Instantiator::CreatePanel(std::string_view type) {
    return Create("Panels/", type, Parent(&GameManager::panelParent));
}

SceneObject* Instantiator::CreateManager(std::string_view type) {
    return Create("Managers/", type, Parent(&GameManager::managerParent));
}

void AssignPanelCamera(SceneObject& panelRoot) {
    GameManager* gm = GameManager::Existing();
    // Without a canvas on the root, a game manager or a camera set on it, the panel is left as its
    // template made it.
    if (auto* canvas = panelRoot.GetComponent<Canvas>(); canvas && gm && gm->uiCamera)
        canvas->renderCamera = &gm->uiCamera->Object();
}

}  // namespace scramble
