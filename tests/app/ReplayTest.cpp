// Replays: a recorded headless game plays back to the recorded state; a file survives being cut off;
// a damaged file, or one from another build or other assets, is refused with a message.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/BuildInfo.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/StateHash.h"
#include "platform/core/Log.h"
#include "support/CaseName.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// Reads in binary mode, so the text is the file byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, so the file is closed, and its bytes
// written out, before the function returns.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Lists every entry of the `replays` folder, whatever its extension and in no set order, so a
// stray text file counts too.
std::vector<std::filesystem::path> Replays(const std::filesystem::path& dataDir) {
    std::vector<std::filesystem::path> found;
    // With an error code the iterator does not throw on a missing folder but starts at its end.
    // The result is then empty, which the tests read as "nothing was recorded".
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(dataDir / "replays", error))
        found.push_back(e.path());
    return found;
}

AppOptions Headless(uint64_t seed, const std::filesystem::path& dataDir) {
    AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.testing = true;
    options.dataDir = dataDir;
    options.countryUrl = "http://127.0.0.1:9/country.txt";
    return options;
}

// Frames as varied as a game's: runs of the same frame, sticks that come and go, -0, keys, events.
std::vector<ReplayFrame> SomeFrames(int count) {
    std::vector<ReplayFrame> frames;
    for (int i = 0; i < count; ++i) {
        // A fresh frame each time: up to frame 30 the sticks keep their defaults, and from frame
        // 31 on they are set.
        ReplayFrame f;
        // Frames 0, 7, 14 and so on are longer, so the frame time changes within a run and must be
        // kept per frame.
        f.dt = i % 7 == 0 ? 1.0f / 45 : 1.0f / 60;
        f.hasSticks = i > 30;
        if (f.hasSticks)
            f.move = {std::sin(float(i)) * 0.9f, i % 3 ? -0.0f : 0.5f}, f.look = {0.1f * float(i % 4), 0};
        // Bit 3 is held for the first ten frames of every fifty, but is down only on the first of
        // them: held in 50 to 59, down in 50 alone.
        f.held = i % 50 < 10 ? 1u << 3 : 0;
        f.down = i % 50 == 0 ? 1u << 3 : 0;
        // Frames 5, 45, 85 and so on carry a press. Frame 77 alone carries an answer, with line
        // breaks in its text, so a count of 77 or less would leave that kind of event untested.
        if (i % 40 == 5) f.events.push_back({ReplayEvent::Kind::Action, "press", "Canvas#0/PlayButton#0"});
        if (i == 77) f.events.push_back({ReplayEvent::Kind::Answer, "country-list", "ok\nDE\nFR"});
        frames.push_back(f);
    }
    return frames;
}

void ExpectSameFrames(const std::vector<ReplayFrame>& read, const std::vector<ReplayFrame>& written) {
    // Stops here when the counts differ, since the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // Compares bits, because == holds -0.0f and 0.0f equal and a lost sign would go unnoticed.
        EXPECT_EQ(std::memcmp(&read[i].dt, &written[i].dt, 4), 0);
        EXPECT_EQ(read[i].hasSticks, written[i].hasSticks);
        EXPECT_EQ(std::memcmp(&read[i].move, &written[i].move, sizeof(Vec2)), 0) << "sticks bit for bit";
        EXPECT_EQ(std::memcmp(&read[i].look, &written[i].look, sizeof(Vec2)), 0);
        EXPECT_EQ(read[i].held, written[i].held);
        EXPECT_EQ(read[i].down, written[i].down);
        EXPECT_EQ(read[i].events, written[i].events);
    }
}

class ReplayFileTest : public ::testing::Test {
protected:
    // Writes `frames` (and an end unless `finish` is false) and gives the file.
    std::filesystem::path WriteReplay(const std::vector<ReplayFrame>& frames, bool finish = true) {
        ReplayHeader header;
        header.buildId = std::string(BuildInfo::Version());
        header.seed = 42;
        header.language = "German";
        // The length is given because the text has a zero byte inside: 15 characters, the zero and
        // "abc" make 19. Without it the string would end at the zero, with 15 bytes.
        header.preferences = std::string("SQLite format 3\0abc", 19);
        std::filesystem::path file = dir.Path() / "game.replay";
        ReplayWriter writer;
        EXPECT_TRUE(writer.Open(file, header).Ok());
        for (const ReplayFrame& f : frames) writer.Add(f);
        // Without this call the file has frames but no end, as when a game stops midway.
        if (finish) writer.Finish({0x1234abcdull, {12, 900}});
        return file;
    }
    TempDir dir;
};

TEST_F(ReplayFileTest, FramesHeaderAndEndReadBackExactly) {
    auto frames = SomeFrames(500);
    auto read = ReadReplay(WriteReplay(frames));
    ASSERT_TRUE(read.Ok()) << read.Message();
    const Replay& r = read.Value();
    EXPECT_EQ(r.header.seed, 42u);
    EXPECT_EQ(r.header.language, "German");
    EXPECT_EQ(r.header.preferences.size(), 19u);
    ExpectSameFrames(r.frames, frames);
    ASSERT_TRUE(r.end.has_value());
    EXPECT_EQ(r.end->stateHash, 0x1234abcdull);
    // These are the values WriteReplay hands to Finish, as the header checks above repeat the ones
    // it sets there.
    EXPECT_EQ(r.end->roundStarts, (std::vector<int64_t>{12, 900}));
    EXPECT_FALSE(r.isTruncated);
}

TEST_F(ReplayFileTest, AFileCutOffAnywhereReadsUpToItsLastWholeChunk) {
    auto frames = SomeFrames(300);
    // Written without an end, so the missing end checked below comes from the writing and not from
    // the cut.
    std::string whole = Bytes(WriteReplay(frames, false));
    // Each cut falls inside the last chunk, or just before it.
    for (size_t cut : {whole.size() - 1, whole.size() - 5, whole.size() - 40}) {
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
        auto read = ParseReplay(whole.substr(0, cut));
        ASSERT_TRUE(read.Ok()) << read.Message();
        EXPECT_FALSE(read.Value().end.has_value());
        size_t kept = read.Value().frames.size();
        // The two checks work together: only whole chunks are kept, and no more than one chunk's
        // worth of the 300 frames is lost. Dropping everything would pass the first and fail the
        // second.
        EXPECT_EQ(kept % ReplayWriter::kFramesPerChunk, 0u);
        EXPECT_GE(kept, frames.size() - ReplayWriter::kFramesPerChunk);
        ExpectSameFrames(read.Value().frames,
                         std::vector<ReplayFrame>(frames.begin(), frames.begin() + long(kept)));
    }
}

// One way to spoil a good file: `apply` edits its bytes in place or replaces them, and `message`
// is a part of the refusal's text. `name` becomes part of the test's name, so it must be letters,
// digits or underscores.
struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* message;
};

class DamagedReplay : public ReplayFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedReplay, IsRefusedWithAMessage) {
    std::string bytes = Bytes(WriteReplay(SomeFrames(200)));
    GetParam().apply(bytes);
    auto read = ParseReplay(bytes);
    ASSERT_FALSE(read.Ok());
    EXPECT_NE(read.Message().find(GetParam().message), std::string::npos) << read.Message();
}

// The XOR cases flip one bit, so the byte changes whatever it was. The unknown chunk is appended
// to a whole file, its length of 7 given because of the zero bytes inside: without it only "Z" and
// the byte after it would be added.
INSTANTIATE_TEST_SUITE_P(
    Replays, DamagedReplay,
    ::testing::Values(
        Damage{"NoReplayAtAll", [](std::string& b) { b = "{\"not\": \"a replay\"}"; }, "not a replay file"},
        Damage{"AnotherFormatVersion", [](std::string& b) { b[8] = char(9); }, "format version 9"},
        Damage{"AByteOfTheHeaderChanged", [](std::string& b) { b[20] ^= 0x10; }, "header"},
        Damage{"AByteOfAFrameChanged", [](std::string& b) { b[b.size() - 60] ^= 0x01; },
               "does not match its checksum"},
        Damage{"AnUnknownChunk", [](std::string& b) { b += std::string("Z\x01\0\0\0\0x", 7); }, "damaged"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

class ReplayGameTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }

    // Plays a headless game of `seconds`; the printed lines.
    std::string PlayRecorded(AppOptions options) {
        std::ostringstream out;
        GameApp app(options);
        EXPECT_TRUE(app.Boot().Ok());
        HeadlessRunner runner(app, out);
        EXPECT_EQ(runner.Run(), 0);
        return out.str();
    }
    // Plays `file` back headless; the printed lines and the exit status.
    std::pair<std::string, int> PlayBack(const std::filesystem::path& file) {
        auto replay = ReplayPlayer::Load(file, GameApp::DefaultAssetsDir());
        EXPECT_TRUE(replay.Ok()) << replay.Message();
        // The status in this empty result is 0, but the expectation above has already failed the
        // test.
        if (!replay) return {};
        // The base options carry seed 1 while the recorded game uses 5, so the seed to play with
        // has to come from the replay. The separate data folder lets the check below see whether
        // the playback recorded anything. This must come before the replay is moved into the
        // player.
        auto options = ReplayPlayer::OptionsFor(replay.Value(), Headless(1, {}), dir.Path() / "played");
        EXPECT_TRUE(options.Ok()) << options.Message();
        GameApp app(options.Value());
        EXPECT_TRUE(app.Boot().Ok());
        ReplayPlayer player(app, std::move(replay.Value()));
        std::ostringstream out;
        HeadlessRunner runner(app, out);
        // The runner must be given the player before Run, or it would play a game of its own.
        runner.PlayBack(player);
        int status = runner.Run();
        EXPECT_TRUE(Replays(dir.Path() / "played").empty()) << "a playback is no new game to record";
        return {out.str(), status};
    }
    // Cuts out the last state hash line without its line break, or gives an empty string when
    // there is none. If no line break follows, substr runs to the end of the text.
    static std::string HashLine(const std::string& printed) {
        size_t at = printed.rfind("summary: state hash ");
        return at == std::string::npos ? std::string() : printed.substr(at, printed.find('\n', at) - at);
    }
    TempDir dir;
};

TEST_F(ReplayGameTest, AHeadlessGamePlaysBackToTheRecordedSummaryAndStateHash) {
    AppOptions options = Headless(5, dir.Path() / "data");
    options.seconds = 45;
    std::string recorded = PlayRecorded(options);
    auto files = Replays(options.dataDir);
    ASSERT_EQ(files.size(), 1u);
    auto [played, status] = PlayBack(files[0]);
    EXPECT_EQ(status, 0) << played;
    // Two missing lines would compare equal below, so make sure there is one first.
    ASSERT_FALSE(HashLine(recorded).empty()) << recorded;
    EXPECT_EQ(HashLine(played), HashLine(recorded));
    EXPECT_NE(played.find("replay: the state hash matches the recorded game's"), std::string::npos) << played;
    // The rounds and screens as they were printed, line for line.
    EXPECT_EQ(played.substr(0, played.find("summary:")), recorded.substr(0, recorded.find("summary:")));

    // Recording only looks: the same game unrecorded ends in the same state.
    options.recordReplay = false;
    // A new folder, so that this run starts without the data saved by the first one and the check
    // for replays does not find the first recording.
    options.dataDir = dir.Path() / "unrecorded";
    EXPECT_EQ(HashLine(PlayRecorded(options)), HashLine(recorded));
    EXPECT_TRUE(Replays(options.dataDir).empty());
}

TEST_F(ReplayGameTest, AGameStillRunningHasItsReplayReadableUpToItsLastSecond) {
    GameApp app(Headless(2, dir.Path() / "data"));
    ASSERT_TRUE(app.Boot().Ok());
    ASSERT_TRUE(app.StartGame().Ok());
    ASSERT_NE(app.Recorder(), nullptr);
    // Ten whole chunks and 30 frames more. Those 30 do not fill a chunk, so they are not in the
    // file yet and the read gives exactly ten chunks.
    for (int i = 0; i < 10 * ReplayWriter::kFramesPerChunk + 30; ++i) app.GetEngine().Frame(1.0f / 60);
    // As a crash or a hang would leave it: nothing closed, nothing flushed at the end.
    auto read = ReadReplay(app.Recorder()->File());
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read.Value().frames.size(), size_t(10 * ReplayWriter::kFramesPerChunk));
    EXPECT_FALSE(read.Value().end.has_value());
}

TEST_F(ReplayGameTest, OnlyTheLatestTwentyReplaysAreKept) {
    std::filesystem::path folder = dir.Path() / "data" / "replays";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 25; ++i) {
        Write(folder / ("old-" + std::to_string(100 + i) + ".replay"), "x");
        // The ages are set by hand, since files written in one quick loop would hardly differ.
        // old-100 is 100 hours old and old-124 is 76, so the names run from oldest to newest.
        std::filesystem::last_write_time(
            folder / ("old-" + std::to_string(100 + i) + ".replay"),
            std::filesystem::file_time_type::clock::now() - std::chrono::hours(100 - i));
    }
    Write(folder / "notes.txt", "not a replay");
    GameApp app(Headless(2, dir.Path() / "data"));
    ASSERT_TRUE(app.Boot().Ok());
    ASSERT_TRUE(app.StartGame().Ok());
    auto files = Replays(dir.Path() / "data");
    // The 25 old replays and the new game's make 26, so six go: old-100 to old-105. The 19 left,
    // the new one and the notes make 21 entries.
    EXPECT_EQ(files.size(), size_t(ReplayRecorder::kKept) + 1) << "twenty replays and the notes";
    EXPECT_FALSE(std::filesystem::exists(folder / "old-105.replay")) << "the oldest went";
    EXPECT_TRUE(std::filesystem::exists(folder / "old-106.replay"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

// One reason to refuse a replay: `change` alters a header that otherwise fits this build and these
// assets, so the refusal can only come from that one change.
struct Foreign {
    const char* name;
    std::function<void(ReplayHeader&)> change;
    const char* message;
};

class ForeignReplay : public ReplayGameTest, public ::testing::WithParamInterface<Foreign> {};

TEST_P(ForeignReplay, IsRefusedWithStatus2AndAMessage) {
    ReplayHeader header;
    header.buildId = std::string(BuildInfo::Version());
    header.assetsHash = AssetsHash(GameApp::DefaultAssetsDir());
    GetParam().change(header);
    std::filesystem::path file = dir.Path() / "foreign.replay";
    {
        // The writer lives in its own block so that it is gone before the file is loaded.
        ReplayWriter writer;
        ASSERT_TRUE(writer.Open(file, header).Ok());
        ReplayFrame frame;
        frame.dt = 1.0f / 60;
        writer.Add(frame);
        writer.Finish({});
    }
    auto loaded = ReplayPlayer::Load(file, GameApp::DefaultAssetsDir());
    ASSERT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.Message().find(GetParam().message), std::string::npos) << loaded.Message();

    // The program itself, as a player would start it: played back headless, or made into a clip
    // (refused before anything renders).
    std::filesystem::path clip = dir.Path() / "clip.mp4";
    for (const std::string& way : {std::string("--headless"), "--clip '" + clip.string() + "'"}) {
        // The order of the redirections matters: stderr is first sent to where stdout goes, then
        // stdout alone is dropped. `printed` therefore holds just the error text; the other way
        // round both would be lost. The quotes keep paths with spaces whole.
        std::string command = std::string("'") + SCRAMBLE_PROGRAM + "' --replay '" + file.string() + "' " +
                              way + " --data-dir '" + (dir.Path() / "data").string() + "' 2>&1 >/dev/null";
        auto [printed, status] = RunCommand(command);
        EXPECT_EQ(status, 2) << way << ": " << printed;
        EXPECT_NE(printed.find("scramble: cannot play the replay: "), std::string::npos) << printed;
        EXPECT_NE(printed.find(GetParam().message), std::string::npos) << printed;
        EXPECT_TRUE(Replays(dir.Path() / "data").empty()) << "nothing played, nothing recorded";
    }
    EXPECT_FALSE(std::filesystem::exists(clip)) << "no clip begun";
}

// Flipping the lowest bit makes the assets hash differ whatever its value is. The expected text
// for another build includes the build's id, so the message must name the build that recorded the
// file.
INSTANTIATE_TEST_SUITE_P(
    Replays, ForeignReplay,
    ::testing::Values(Foreign{"FromAnotherBuild", [](ReplayHeader& h) { h.buildId = "0.0.1+git1.gdeadbee"; },
                              "was recorded by scramble 0.0.1+git1.gdeadbee"},
                      Foreign{"WithOtherAssets", [](ReplayHeader& h) { h.assetsHash ^= 1; },
                              "with other assets"},
                      Foreign{"Damaged", [](ReplayHeader& h) { h.formatVersion = 7; }, "format version 7"}),
    [](const ::testing::TestParamInfo<Foreign>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scramble::testing
