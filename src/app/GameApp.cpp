#include "app/GameApp.h"

#include <cstdlib>

#include "app/BuildInfo.h"
#include "app/ReplayRecorder.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/core/ReplayTape.h"
#include "platform/input/Input.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SystemLanguage.h"
#include "player/FigureAnimation.h"
#include "player/PlayerManager.h"
#include "player/SimpleCharacterController.h"
#include "services/FacebookManager.h"
#include "services/RemoteManager.h"
#include "shell/GameComponents.h"
#include "shell/GameManager.h"

namespace scramble {

GameApp::GameApp(AppOptions o) : options(std::move(o)) {}

GameApp::~GameApp() {
    if (engine) {
        engine.reset();
    }
}

std::filesystem::path GameApp::DefaultAssetsDir() {
    if (const char* env = std::getenv("SCRAMBLE_ASSETS"); env && *env) return env;
    return AssetsDirOfProgram(BuildInfo::ProgramPath());
}

std::filesystem::path GameApp::AssetsDirOfProgram(const std::filesystem::path& program) {
    auto installed = BuildInfo::InstalledAssetsDir(program);
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) return installed;
    // Only a program still in its build folder may play the source tree's content: an installed
    // one that lost its own must say so, not quietly run what a checkout happens to hold.
    if (BuildInfo::IsInBuildTree(program)) return SCRAMBLE_SOURCE_ASSETS;
    return installed;
}

std::filesystem::path GameApp::AssetsDir() const {
    return options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
}

Expected<StageCatalogue> GameApp::LoadCatalogue() const {
    if (engine) return StageCatalogue::Load(engine->Templates());
    // A bare engine, without the systems of a run: templates resolve what they name (materials,
    // other templates) through the current engine, and nothing reaches the saved data.
    RegisterAllComponents();
    EngineConfig config;
    config.assetsDir = AssetsDir();
    Engine bare(config);
    return StageCatalogue::Load(bare.Templates());
}

Expected<bool> GameApp::Boot() {
    // First, so that a log sent in with a fault report says which build wrote it.
    Log::Diag("app", "scramble " + std::string(BuildInfo::Version()));
    if (!options.lang.empty()) {
        auto language = SystemLanguage::Find(options.lang);
        if (!language)
            return Error{
                "--lang takes a language name such as English, German, Serbo-Croatian or Unknown, not '" +
                options.lang + "'"};
        SystemLanguage::SetOverride(*language);
    }
    RegisterAllComponents();
    EngineConfig config;
    config.seed = options.seed;
    config.assetsDir = AssetsDir();
    engine = std::make_unique<Engine>(config);
    InstallFigureAnimation(*engine);
    engine->AddSystem(std::make_unique<Input>());
    engine->AddSystem(std::make_unique<Preferences>(
        options.dataDir.empty() ? PreferenceStore::DefaultDataDir() : options.dataDir));
    engine->AddSystem(std::make_unique<PhysicsWorld>());
    engine->AddSystem(std::make_unique<NavigationSystem>(*engine));
    // Without a window nobody closes an ad card or answers the review prompt; a clip plays the
    // headless game.
    Sdk::Settings sdk =
        options.headless || !options.clip.empty() ? Sdk::Settings::Headless() : Sdk::Settings{};
    if (options.adCapSeconds) sdk.ads.interstitialCapSeconds = float(*options.adCapSeconds);
    engine->AddSystem(std::make_unique<Sdk>(*engine, sdk));

    // Every shipped template is checked before anything starts, so that a broken one stops the run
    // with its message instead of failing when a screen first needs it.
    auto& library = engine->Templates();
    auto paths = library.AllResourcePaths();
    if (paths.empty()) return Error{"no templates under " + library.AssetsDir().string() + " (see --assets)"};
    for (const auto& path : paths) {
        auto loaded = library.Load(path);
        if (!loaded) return Error{loaded.Message()};
    }
    // Managers and panels are made from their templates on first use, some only deep into a game
    // (the waiting panel at the first round end); a missing one must stop the run here instead.
    for (const auto& kind : ComponentRegistry::Get().Kinds()) {
        if (kind->templatePath.empty()) continue;
        auto loaded = library.Load(kind->templatePath);
        if (!loaded) return Error{loaded.Message() + " (the game makes its " + kind->name + " from it)"};
        const auto& nodes = loaded.Value()->Nodes();
        if (nodes.empty() || nodes.front().components.empty() ||
            nodes.front().components.front().kind != kind.get())
            return Error{"assets/" + kind->templatePath + ".json: object '" +
                         (nodes.empty() ? kind->name : nodes.front().path) +
                         "': the first component must be a " + kind->name +
                         ", which the game makes from this template"};
    }
    return true;
}

Expected<bool> GameApp::StartGame() {
    if (options.recordReplay) {
        ReplayHeader header;
        header.seed = options.seed;
        header.headless = options.headless;
        header.testing = options.testing;
        header.stage = options.stage;
        header.round = options.round;
        header.language = SystemLanguage::Current();
        if (Sdk* sdk = engine->GetSystem<Sdk>()) {
            const OfflineAdConfig& ads = sdk->OfflineAds().Config();
            header.adLoadLatency = ads.loadLatencySeconds;
            header.adCountdown = ads.countdownSeconds;
            header.adAutoClose = ads.autoCloseSeconds;
            header.adCap = ads.interstitialCapSeconds;
            header.adFailing = ads.isFailingLoads;
            header.adFailMessage = ads.failMessage;
            const OfflineReviewConfig& review = sdk->OfflineReview().Config();
            header.reviewAutoAnswer = review.autoAnswer ? int8_t(*review.autoAnswer) : int8_t(-1);
            header.reviewRequestError = uint8_t(review.requestError);
            header.reviewLaunchError = uint8_t(review.launchError);
        }
        std::filesystem::path dataDir =
            options.dataDir.empty() ? PreferenceStore::DefaultDataDir() : options.dataDir;
        if (auto* preferences = engine->GetSystem<Preferences>();
            preferences && preferences->store.IsPersistent())
            header.preferences = FileBytes(preferences->store.FilePath()).value_or(std::string());
        auto started = ReplayRecorder::Start(*engine, std::move(header), AssetsDir(), dataDir / "replays");
        if (started)
            recorder = &engine->AddSystem(std::move(started.Value()));
        else
            Log::Diag("replay", started.Message() + "; this game is not recorded");
    }
    auto scene = engine->Templates().Instantiate("Scenes/Game");
    if (!scene) return Error{scene.Message()};
    if (GameManager* gm = GameManager::Existing()) gm->isTesting = options.testing || gm->isTesting;
    // The country check reads the address one frame after start-up, so this is in time.
    if (RemoteManager* remote = RemoteManager::Existing(); remote && !options.countryUrl.empty())
        remote->urlSite = options.countryUrl;
    return true;
}

void GameApp::FinishRecording() {
    if (recorder) recorder->Finish();
}

void GameApp::OnApplicationPause(bool pauseStatus) {
    if (ReplayTape* tape = ReplayTape::Current(); tape && !tape->IsPlaying())
        tape->NoteAction(pauseStatus ? "app-pause" : "app-resume", {});
    if (FacebookManager* social = FacebookManager::Existing()) social->OnApplicationPause(pauseStatus);
}

}  // namespace scramble
