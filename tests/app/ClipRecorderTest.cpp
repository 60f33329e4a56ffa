#include "app/ClipRecorder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>

#include "PlayerOptions.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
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
        int64_t frame = 0;
        uint64_t hash = 0;
        std::string errors;
    };
    /// Renders the clip `options` ask for; of `replay`'s recorded game, its `round`-th round, when
    /// one is given.
    Recorded Record(const AppOptions& options, const Replay* replay = nullptr, int round = 0) {
        Recorded r;
        AppOptions booting = options;
        if (replay) {
            // Each playback starts from the saved data the recorded game began with.
            auto played = ReplayPlayer::OptionsFor(*replay, options,
                                                   dir.Path() / ("played-" + options.clip.stem().string()));
            if (!played) return r.errors = played.Message(), r;
            booting = played.Value();
        }
        GameApp app(booting);
        auto booted = app.Boot();
        if (!booted) return r.errors = booted.Message(), r;
        std::optional<ReplayPlayer> player;
        SeededClipSource source(app);
        if (replay) source.PlayBack(player.emplace(app, *replay), round);
        ClipRecorder recorder(app, source);
        ::testing::internal::CaptureStderr();
        r.status = recorder.Run();
        r.errors = ::testing::internal::GetCapturedStderr();
        r.gameTime = app.GetEngine().GetTime().time;
        r.frame = app.GetEngine().GetTime().frameCount;
        r.hash = StateHash(app.GetEngine());
        return r;
    }
    AppOptions Headless(const char* dataDir) {
        AppOptions o = PlayerOptions(kSeed, dir.Path() / dataDir);
        o.headless = true;
        return o;
    }
    /// The state hash of the same seeded game played headless for `seconds` of game time.
    uint64_t HeadlessHash(double seconds) {
        AppOptions o = Headless("headless-data");
        o.seconds = seconds;
        GameApp app(o);
        EXPECT_TRUE(app.Boot().Ok());
        std::ostringstream out;
        HeadlessRunner runner(app, out);
        EXPECT_EQ(runner.Run(), 0);
        return StateHash(app.GetEngine());
    }

    /// Plays the trial of `stage` as round `round`, headless and recorded; the state hash after
    /// each frame, by frame count, and the recording.
    std::map<int64_t, uint64_t> PlayRecorded(const char* stage, int round, Replay& replay) {
        AppOptions o = Headless("recorded-data");
        o.stage = stage;
        o.round = round;
        GameApp app(o);
        EXPECT_TRUE(app.Boot().Ok());
        std::ostringstream out;
        HeadlessRunner runner(app, out);
        std::map<int64_t, uint64_t> hashes;
        EXPECT_EQ(runner.Begin(), 0);
        while (runner.Advance()) hashes[app.GetEngine().GetTime().frameCount] = StateHash(app.GetEngine());
        EXPECT_EQ(runner.End(), 0) << out.str();
        auto read = ReadReplay(app.Recorder()->File());
        EXPECT_TRUE(read.Ok()) << read.Message();
        if (read) replay = std::move(read.Value());
        return hashes;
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

TEST_F(ClipRecorderTest, AReplayBecomesAClipOfItsRoundCountedOverTheRecordingAndPlaysAsRecorded) {
    // A trial of a round-2 race: the game's round 2, the recording's first.
    Replay replay;
    std::map<int64_t, uint64_t> recorded = PlayRecorded("Moving Course", 2, replay);
    ASSERT_TRUE(replay.end.has_value());

    AppOptions options = ClipOptions("replayed.mp4", 2, 4);
    options.follow = "bot 5";
    options.followBot = 5;
    Recorded r = Record(options, &replay, 1);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors.find("is not on the course"), std::string::npos) << r.errors;

    VideoFile clip = VideoFile::Read(options.clip);
    ASSERT_EQ(clip.error, "");
    EXPECT_NEAR(clip.seconds, 2, 0.05);
    EXPECT_NEAR(clip.frameRate, 30, 0.01);
    EXPECT_EQ(clip.videoFrames, 60);
    EXPECT_EQ(clip.audioCodec, "aac");
    EXPECT_GT(clip.audioRms, 0.01);

    // Where the clip ends, the game stands as the recorded game stood at that frame.
    ASSERT_TRUE(recorded.count(r.frame)) << "frame " << r.frame << " of " << recorded.size();
    EXPECT_EQ(r.hash, recorded[r.frame]) << "at frame " << r.frame;

    // Round 2 is the game's number for it; the recording holds no second round.
    options.clip = dir.Path() / "second.mp4";
    Recorded second = Record(options, &replay, 2);
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.errors.find("the recorded game of seed 7 ended before round 2"), std::string::npos)
        << second.errors;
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
        // A game whose player is out in round 1 (that of kSeed goes on past it).
        if (row.round > 1) options.seed = 4;
        Recorded r = Record(options);
        EXPECT_EQ(r.status, 2) << row.name;
        EXPECT_NE(r.errors.find(row.says), std::string::npos) << r.errors;
    }
}

}  // namespace
}  // namespace scramble::testing
