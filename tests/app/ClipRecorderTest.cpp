#include "app/ClipRecorder.h"

#include <gtest/gtest.h>

#include <sstream>

#include "PlayerOptions.h"
#include "app/HeadlessRunner.h"
#include "app/SeededClipSource.h"
#include "app/StateHash.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"
#include "support/VideoFile.h"

namespace scramble::testing {
namespace {

// Clip export of a seeded game, rendered for real (SDL's offscreen driver where there is no
// display) at a small size, and the file read back. Seed 7 opens with a race, the only round its
// player plays.
class ClipRecorderTest : public ::testing::Test {
protected:
    static constexpr uint64_t kSeed = 7;

    AppOptions ClipOptions(const std::string& file, double from, double to) {
        AppOptions o = PlayerOptions(kSeed, dir.Path() / "clip-data");
        o.clip = dir.Path() / file;
        o.clipFrom = from, o.clipTo = to;
        o.width = 160, o.height = 96;
        return o;
    }
    struct Recorded {
        int status = -1;
        double gameTime = 0;
        uint64_t hash = 0;
        std::string errors;
    };
    Recorded Record(const AppOptions& options) {
        Recorded r;
        GameApp app(options);
        auto booted = app.Boot();
        if (!booted) return r.errors = booted.Message(), r;
        SeededClipSource source(app);
        ClipRecorder recorder(app, source);
        ::testing::internal::CaptureStderr();
        r.status = recorder.Run();
        r.errors = ::testing::internal::GetCapturedStderr();
        r.gameTime = app.GetEngine().GetTime().time;
        r.hash = StateHash(app.GetEngine());
        return r;
    }
    /// The state hash of the same seeded game played headless for `seconds` of game time.
    uint64_t HeadlessHash(double seconds) {
        AppOptions o = PlayerOptions(kSeed, dir.Path() / "headless-data");
        o.headless = true;
        o.seconds = seconds;
        GameApp app(o);
        EXPECT_TRUE(app.Boot().Ok());
        std::ostringstream out;
        HeadlessRunner runner(app, out);
        EXPECT_EQ(runner.Run(), 0);
        return StateHash(app.GetEngine());
    }

    void SetUp() override { Log::SetEcho(false); }
    TempDir dir;
};

TEST_F(ClipRecorderTest, ASpanOfARaceBecomesAClipWithPictureAndSoundAndTheGamePlaysAsUnwatched) {
    // Followed by a bot's view, which must not steer the game either.
    AppOptions options = ClipOptions("race.mp4", 1, 2.5);
    options.follow = "bot 3";
    options.followBot = 3;
    Recorded r = Record(options);
    ASSERT_EQ(r.status, 0) << r.errors;

    VideoFile clip = VideoFile::Read(options.clip);
    ASSERT_EQ(clip.error, "");
    EXPECT_EQ(clip.videoCodec, "h264");
    EXPECT_EQ(clip.audioCodec, "aac");
    EXPECT_NEAR(clip.seconds, 1.5, 0.05);
    EXPECT_NEAR(clip.frameRate, 30, 0.01);
    EXPECT_EQ(clip.videoFrames, 45);
    EXPECT_EQ(clip.width, 160);
    // The race's tune plays under it.
    EXPECT_GT(clip.audioRms, 0.01);

    EXPECT_EQ(r.hash, HeadlessHash(r.gameTime - 1e-6)) << "at " << r.gameTime << " s of game time";
}

TEST_F(ClipRecorderTest, ASpanTheGameNeverPlaysIsRefusedAndNamesWhy) {
    struct Row {
        const char* name;
        int round;
        double from, to;
        const char* says;
    };
    const Row rows[] = {
        {"late.mp4", 1, 500, 510, "round 1 of the game of seed 7 lasted only"},
        {"second.mp4", 2, 0, 1, "ended before round 2 reached 0.0 s"},
    };
    for (const Row& row : rows) {
        AppOptions options = ClipOptions(row.name, row.from, row.to);
        options.round = row.round;
        Recorded r = Record(options);
        EXPECT_EQ(r.status, 2) << row.name;
        EXPECT_NE(r.errors.find(row.says), std::string::npos) << r.errors;
    }
}

}  // namespace
}  // namespace scramble::testing
