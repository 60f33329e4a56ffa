#pragma once
// The whole game booted headless on the shipped content, for the course tests: it plays one round of a
// chosen stage with that round's field and a player who never touches the controls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/scene/Engine.h"
#include "support/TempDir.h"

namespace scramble::testing {

constexpr float kCourseFrame = 1.0f / 60.0f;
/// The field, the race quota and the drop-out quota of rounds 1 to 3.
constexpr int kFieldOfRound[] = {30, 20, 10};
constexpr int kRaceQuota[] = {20, 10, 1};
constexpr int kEliminationQuota[] = {10, 10, 9};

/// What a played round came to.
struct RoundResult {
    bool started = false;
    /// The quota filled (or, when asked for, the rank manager ended the round first: an elimination
    /// round ends a second after the player drops out).
    bool ended = false;
    /// Seconds from the release of the field to the end, or to the limit.
    double seconds = 0;
    /// The counts the round reached (those it ended with, once it has ended).
    int qualified = 0;
    int eliminated = 0;
    int quota = 0;
    bool playerQualified = false;
    bool playerEliminated = false;
};

class CourseGame {
public:
    explicit CourseGame(uint64_t seed);

    Engine& engine() { return app->GetEngine(); }
    void Frame() { engine().Frame(kCourseFrame); }
    /// Runs frames until `done` or `seconds` have passed; whether `done` came.
    bool RunUntil(const std::function<bool()>& done, double seconds);

    /// Round `round` on the stage at `path`, from the announcement until its quota fills (or, with
    /// `orRoundEnd`, the round ends some other way) or `limit` seconds after the release.
    RoundResult PlayIdleRound(const std::string& path, int round, double limit, bool orRoundEnd = false);

    /// Checks (with test expectations) that the catalogue draws the stage at `path`, named `name`, in
    /// exactly `rounds`, and that every round whose pool holds it leaves the next round a stage of
    /// another name, so that the next round's draw always ends.
    void ExpectDrawnInItsRounds(const std::string& path, const std::string& name,
                                const std::vector<int>& rounds);

    /// Empty when the game booted; otherwise what went wrong.
    std::string bootError;

private:
    TempDir dir;
    std::unique_ptr<GameApp> app;
};

}  // namespace scramble::testing
