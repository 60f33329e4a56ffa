#pragma once
// The whole game booted headless from a copy of the shipped content, with a fixed seed and frame
// time, plus a handful of plain test stages (a floor and a start checkpoint, nothing that moves) so
// that a round can be played to any outcome by reporting arrivals and drop-outs directly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "support/TempDir.h"

namespace scramble::testing {

class FlowGame : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Test stages, by resource path. Each holds a StageObject with the name and kind given.
    static constexpr const char* kRace = "TestStages/Race";                // "Wobbly Heights", no timer
    static constexpr const char* kRaceTwin = "TestStages/RaceTwin";        // "Wobbly Heights" again
    static constexpr const char* kOtherRace = "TestStages/OtherRace";      // "Gate Crash"
    static constexpr const char* kTimedRace = "TestStages/TimedRace";      // "Sprinting Doors", 60 s
    static constexpr const char* kZeroTimer = "TestStages/ZeroTimer";      // "Door Jump", timer 0
    static constexpr const char* kElimination = "TestStages/Elimination";  // "Fall-In-Hex"
    static constexpr const char* kFiller = "TestStages/Filler";  // "Block Stage", a round 1 stand-in

    void SetUp() override;
    void TearDown() override;
    virtual uint64_t Seed() const { return 1; }
    /// Whether the offline ad network caps interstitials as it does in play; a test of when the
    /// menus ask for one turns it off.
    virtual bool IsAdCapped() const { return true; }

    Engine& engine() { return app->GetEngine(); }
    void Frame();
    void Frames(int n);
    void Simulate(float seconds);
    /// Runs frames until `done` holds (checked before each frame), for at most `limitSeconds`.
    bool RunUntil(const std::function<bool()>& done, float limitSeconds);
    /// Game time in seconds.
    double Now();

    /// Every round's pool becomes the one stage at `path`.
    void UseStageEverywhere(const std::string& path);
    /// Sets up round `round` (1 to 3) on the stage at `path` with the field of that round (30, 20,
    /// 10: the player and field - 1 bots) and runs the announcement and the count-down, up to the
    /// moment the contestants are released. Earlier rounds are skipped, not played: round 1 is
    /// drawn from the filler stage and the round counter advanced, as a finished line-up leaves it.
    void EnterRound(int round, const std::string& path);
    /// Reports `count` bots reaching the goal, as the goal volume does.
    void BotsArrive(int count);
    /// Reports `count` bots dropping out, as the elimination volume does.
    void BotsDropOut(int count);

    TempDir dir;
    std::unique_ptr<GameApp> app;
};

}  // namespace scramble::testing
