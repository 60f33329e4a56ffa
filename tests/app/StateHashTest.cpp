// The golden determinism check: a seeded game, played by the autopilot through the menus, the joining
// screen and into its first round, reaches the same state frame for frame on every run.
#include "app/StateHash.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "flow/StageManager.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

// Long enough to pass the joining screen, the announcement and the count-down and run a while.
constexpr double kSeconds = 30;

uint64_t HashAfter(uint64_t seed, bool* reachedARound = nullptr) {
    testing::TempDir temp;
    AppOptions options;
    options.headless = true;
    options.testing = true;
    options.seed = seed;
    options.seconds = kSeconds;
    options.dataDir = temp.Path();
    GameApp app(options);
    EXPECT_TRUE(app.Boot().Ok());
    std::ostringstream out;
    HeadlessRunner runner(app, out);
    EXPECT_EQ(runner.Run(), 0);
    if (reachedARound) *reachedARound = out.str().find("GO!") != std::string::npos;
    return StateHash(app.GetEngine());
}

TEST(StateHash, SeededGameReachesTheSameStateOnEveryRun) {
    Log::SetEcho(false);
    bool reachedARound = false;
    uint64_t first = HashAfter(11, &reachedARound);
    EXPECT_TRUE(reachedARound) << "the run ended before its first round began";
    EXPECT_EQ(HashAfter(11), first);
    // The fingerprint does tell runs apart.
    EXPECT_NE(HashAfter(12), first);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace scramble
