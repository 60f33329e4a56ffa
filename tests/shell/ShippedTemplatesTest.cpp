// Every template that ships loads: kinds, fields, value types and references all check out.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "shell/GameComponents.h"
#include "shell/GameManager.h"

namespace scramble {
namespace {

TEST(ShippedTemplates, EveryTemplateUnderAssetsLoads) {
    Log::SetEcho(false);
    // Templates name their components by type, so the kinds have to be registered before anything
    // is loaded.
    RegisterAllComponents();
    EngineConfig config;
    config.assetsDir = GameApp::DefaultAssetsDir();
    Engine engine(config);
    auto paths = engine.Templates().AllResourcePaths();
    // With an empty list the loop below would pass without checking a single template.
    ASSERT_FALSE(paths.empty()) << "no templates under " << config.assetsDir;
    for (const auto& path : paths) {
        auto loaded = engine.Templates().Load(path);
        // An EXPECT lets the loop go on, so one run reports every template that fails, each with
        // its path and message.
        EXPECT_TRUE(loaded.Ok()) << path << ": " << loaded.Message();
    }
}

TEST(ShippedTemplates, TheManagersAndPanelsOfTheGameAllHaveTemplates) {
    Log::SetEcho(false);
    RegisterAllComponents();
    EngineConfig config;
    config.assetsDir = GameApp::DefaultAssetsDir();
    Engine engine(config);
    // The test above sees only the files it finds, so a missing template would go unnoticed there.
    // This list names those that must exist. Managers come from StartupOrder, so one added there
    // needs a template as well, while a new panel has to be added here by hand.
    std::vector<std::string> expected = {"Scenes/Game", "Managers/EnemyManager"};
    for (const std::string& m : GameManager::StartupOrder()) expected.push_back("Managers/" + m);
    for (const char* p :
         {"MainMenuPanel", "CostumePanel", "JoiningPanel", "LevelSelectPanel", "CountdownPanel",
          "ControlPanel", "RankPanel", "QualifiedPanel", "WaitingPanel", "EliminatePanel", "RoundOverPanel",
          "ReturnLobbyPanel", "GameStatsPanel", "LanguagePanel"})
        expected.push_back(std::string("Panels/") + p);
    for (const auto& path : expected) {
        auto loaded = engine.Templates().Load(path);
        EXPECT_TRUE(loaded.Ok()) << path << ": " << loaded.Message();
    }
}

}  // namespace
}  // namespace scramble
