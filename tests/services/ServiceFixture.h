#pragma once
// A headless engine for the service managers and the costume store: the real preference store in a
// temporary folder, the offline SDKs with their headless settings, input, and an assets folder of its
// own. A test copies in the shipped templates it is about (UseShipped) and writes small stand-ins for
// the collaborators it is not about (Write), so each test reads what it depends on.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "costumes/CostumeManager.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SystemLanguage.h"
#include "player/FigureAnimation.h"
#include "shell/GameComponents.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace scramble::testing {

class ServiceFixture : public EngineFixture {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig c;
        c.seed = 1;
        c.assetsDir = assets.Path();
        return c;
    }
    /// The SDK settings of the run; headless unless a test needs the player's own hands. The
    /// network's interstitial cap is off: here the managers' own rules decide when an ad shows.
    virtual Sdk::Settings MakeSdkSettings() { return Uncapped(Sdk::Settings::Headless()); }
    static Sdk::Settings Uncapped(Sdk::Settings settings) {
        settings.ads.interstitialCapSeconds = 0;
        return settings;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAllComponents();
        InstallFigureAnimation(*engine);
        input = &engine->AddSystem(std::make_unique<Input>());
        prefs = &engine->AddSystem(std::make_unique<Preferences>(data.Path())).store;
        sdk = &engine->AddSystem(std::make_unique<Sdk>(*engine, MakeSdkSettings()));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        SystemLanguage::SetOverride(std::nullopt);
    }

    /// Copies the shipped template at `resourcePath` into this test's assets.
    void UseShipped(const std::string& resourcePath) {
        auto file = resourcePath + ".json";
        auto target = assets.Path() / file;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::filesystem::path(SCRAMBLE_SOURCE_ASSETS) / file, target,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    /// Writes a template of this test's own.
    void Write(const std::string& resourcePath, const std::string& json) {
        WriteFile(assets.Path(), resourcePath + ".json", json);
    }

    /// The costume store and what it calls: the shipped store panel and advertising, audio and light
    /// managers, and stand-ins for the rest. The catalogue holds five costumes, the last two priced
    /// 250 and 400; each body has a child with a child of its own. The catalogue is built as the
    /// start-up sequence builds it.
    void UseStore() {
        UseShipped("Panels/CostumePanel");
        UseShipped("Managers/AdManager");
        UseShipped("Managers/AudioManager");
        UseShipped("Managers/LightManager");
        Write("Costumes/Body",
              R"({"name": "Body", "children": [{"name": "Hat", "children": [{"name": "Brim"}]}]})");
        Write("Managers/CostumeManager", R"({"components": [{"type": "CostumeManager", "costumeObjects": [
            {"id": "costume_1", "cost": 0, "costumeObject": "Costumes/Body"},
            {"id": "costume_2", "cost": 0, "costumeObject": "Costumes/Body"},
            {"id": "costume_3", "cost": 0, "costumeObject": "Costumes/Body"},
            {"id": "costume_4", "cost": 250, "costumeObject": "Costumes/Body"},
            {"id": "costume_5", "cost": 400, "costumeObject": "Costumes/Body"}]}]})");
        Write("Managers/PlayerManager", R"({"components": [{"type": "PlayerManager"}]})");
        Write("Managers/EnemyManager", R"({"components": [{"type": "EnemyManager"}]})");
        Write("Panels/JoiningPanel", R"({"components": [{"type": "JoiningPanel"}, {"type": "Canvas"}]})");
        Write("Panels/MainMenuPanel", R"({"components": [{"type": "MainMenuPanel"}, {"type": "Canvas"}]})");
        if (CostumeManager* costumes = CostumeManager::Instance()) costumes->Create();
    }

    /// The number of debug-log lines equal to `line`.
    static int CountLines(const std::string& line) {
        int n = 0;
        for (const auto& l : Log::Lines()) n += l == line;
        return n;
    }

    TempDir assets;
    TempDir data;
    Input* input = nullptr;
    PreferenceStore* prefs = nullptr;
    Sdk* sdk = nullptr;
};

}  // namespace scramble::testing
