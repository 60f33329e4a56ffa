#pragma once
// Boots the game over the platform: the engine with its systems, every component kind, a check of
// every shipped template, then the game scene. Both front ends (window and headless) start here.
#include <memory>

#include "app/AppOptions.h"
#include "app/StageCatalogue.h"
#include "platform/scene/Engine.h"

namespace scramble {

class ReplayRecorder;

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();

    /// Builds the engine and checks the content; an error means content that cannot be loaded.
    Expected<bool> Boot();
    /// Copies the game scene in: the game manager creates the managers and opens the main menu at
    /// the first frame. The game is recorded from here (unless the options say not to); a replay
    /// that cannot be written is logged and the game goes on unrecorded.
    Expected<bool> StartGame();
    /// The recording of this game, or nullptr.
    ReplayRecorder* Recorder() { return recorder; }
    /// Closes the recording with the state the game ended in. Call before the game is taken down.
    void FinishRecording();

    /// The application went to the background (true) or came back (false): the front end's window
    /// tells it, and it tells the game (the social SDK's activation on a return).
    void OnApplicationPause(bool pauseStatus);

    Engine& GetEngine() { return *engine; }
    const AppOptions& Options() const { return options; }
    /// The assets folder when --assets is not given: $SCRAMBLE_ASSETS, else AssetsDirOfProgram of
    /// the running program.
    static std::filesystem::path DefaultAssetsDir();
    /// The assets folder of the program at `program`: its install prefix's data folder where that
    /// exists; else the source tree's for a program inside its build folder; else the (missing)
    /// installed folder, so that the boot names where the content should be.
    static std::filesystem::path AssetsDirOfProgram(const std::filesystem::path& program);
    /// The assets folder of this run: --assets, else the default.
    std::filesystem::path AssetsDir() const;
    /// The stage catalogue as authored, read without booting (no engine, no saved data touched).
    Expected<StageCatalogue> LoadCatalogue() const;

private:
    AppOptions options;
    std::unique_ptr<Engine> engine;
    ReplayRecorder* recorder = nullptr;
};

}  // namespace scramble
