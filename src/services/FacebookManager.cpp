#include "services/FacebookManager.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"

namespace scramble {

namespace {
SocialSdk* Social() {
    Sdk* sdk = Sdk::Current();
    return sdk ? &sdk->Social() : nullptr;
}
}  // namespace

void FacebookManager::Awake() {
    // The game has one scene that is never changed, so the manager survives for the run as it is.
    SocialSdk* social = Social();
    if (!social) {
        Log::Diag("social", "no SDK in this run: no app activation");
        return;
    }
    if (social->IsInitialized()) {
        social->ActivateApp();
        Object().GetScene().Destroy(Object());
        return;
    }
    // The completion reaches the SDK itself, not this manager, so it is safe whatever became of us.
    social->Init([social] { social->ActivateApp(); });
}

void FacebookManager::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) return;
    if (SocialSdk* social = Social(); social && social->IsInitialized()) social->ActivateApp();
}

void FacebookManager::Register(ComponentRegistry& registry) {
    registry.Register<FacebookManager>("FacebookManager");
}

}  // namespace scramble
