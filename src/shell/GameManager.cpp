#include "shell/GameManager.h"

#include "costumes/CostumeManager.h"
#include "costumes/CostumePanel.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/panels/MainMenuPanel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "player/ObjectManager.h"
#include "player/PlayerManager.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "services/FacebookManager.h"
#include "services/LightManager.h"
#include "services/RateManager.h"
#include "services/RemoteManager.h"

namespace scramble {

namespace {
template <class T>
void CreateManager() {
    // Lookup and Create of one manager complete before the next manager is looked up.
    T* manager = T::Instance();
    Log::Diag("shell", std::string("created ") + std::string(ComponentRegistry::Get().NameOf<T>()));
    if (manager) manager->Create();
}

template <class... Managers>
struct ManagerList {
    static void CreateAll() { (CreateManager<Managers>(), ...); }
    static std::vector<std::string> Names() {
        return {std::string(ComponentRegistry::Get().NameOf<Managers>())...};
    }
};

// The one list of the managers the start-up sequence creates, in its order. The costume catalogue
// must exist before the player manager dresses the avatar.
using StartupManagers =
    ManagerList<AdManager, FacebookManager, RateManager, RemoteManager, RankManager, ObjectManager,
                StageManager, CostumeManager, PlayerManager, LightManager, AudioManager>;
}  // namespace

std::vector<std::string> GameManager::StartupOrder() {
    return StartupManagers::Names();
}

void GameManager::Awake() {
    // First: every template copy finds its parent through the game manager.
    RegisterInstance(this);
    StartupManagers::CreateAll();
}

void GameManager::Start() {
    if (MainMenuPanel* menu = MainMenuPanel::Instance()) menu->Open();
}

void GameManager::Update() {
    // The back key only asks whether the store is open; what it should do there is not decided.
    if (Input* input = Input::Current(); input && input->GetKeyDown(Key::Escape)) {
        if (CostumePanel* store = CostumePanel::Existing()) (void)store->IsActive();
    }
}

void GameManager::ConfirmQuit() {
    quitRequested = true;
}

void GameManager::Register(ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager")
        .Field("isTesting", &GameManager::isTesting)
        .Field("managerParent", &GameManager::managerParent)
        .Field("panelParent", &GameManager::panelParent)
        .Field("uiCamera", &GameManager::uiCamera);
}

}  // namespace scramble
