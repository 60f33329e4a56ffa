/*
 * Checks the command-line parser in memory, both for the values it reads and for the wording of
 * its refusals. The cases hand their arguments to one helper, which adds the program name and
 * builds an argv for the call. Accepted command lines are checked field by field, including some
 * defaults; refused ones are rows of a table, each matched against a piece of the message. No game
 * is started, but the rows about output paths depend on which folders exist on the machine.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace scramble {
namespace {

// The program name goes in before any pointer is taken, because the insertion moves the strings
// and would leave earlier pointers dangling. The strings and argv die when the call returns, so
// whatever the result keeps must be its own copy. The list has no closing null pointer; the parser
// has to go by the count.
Expected<AppOptions> Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "scramble");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseAppOptions(int(argv.size()), argv.data());
}

TEST(AppOptions, HeadlessFlagsAreRead) {
    auto o =
        Parse({"--headless", "--seed", "42", "--games", "20", "--testing", "--report", "r.jsonl",
               "--data-dir", "d", "--player", "idle", "--seconds", "2.5", "--realtime", "--ad-cap", "0"});
    ASSERT_TRUE(o.Ok()) << o.Message();
    EXPECT_TRUE(o.Value().headless);
    EXPECT_EQ(o.Value().seed, 42u);
    EXPECT_EQ(o.Value().games, 20);
    EXPECT_TRUE(o.Value().testing);
    EXPECT_EQ(o.Value().reportFile, "r.jsonl");
    EXPECT_EQ(o.Value().dataDir, "d");
    EXPECT_EQ(o.Value().player, "idle");
    // The dereference relies on --seconds standing in the list above.
    EXPECT_DOUBLE_EQ(*o.Value().seconds, 2.5);
    EXPECT_TRUE(o.Value().realtime);
    // Zero is the lowest cap accepted; the table below refuses -1 and nan.
    EXPECT_EQ(o.Value().adCapSeconds, 0.0);
    EXPECT_FALSE(Parse({}).Value().adCapSeconds) << "without the flag the network keeps its own cap";

    auto version = Parse({"--version"});
    ASSERT_TRUE(version.Ok()) << version.Message();
    EXPECT_TRUE(version.Value().version);
    EXPECT_FALSE(o.Value().version);

    // The stage name is one argument, space included, since no shell splits it here. --round is
    // accepted because --stage comes with it.
    auto trial = Parse({"--headless", "--stage", "Moving Course", "--round", "2"});
    ASSERT_TRUE(trial.Ok()) << trial.Message();
    EXPECT_EQ(trial.Value().stage, "Moving Course");
    EXPECT_EQ(trial.Value().round, 2);

    // The clip has to lie in a folder that exists: the parser tries the path and refuses one it
    // cannot write, as the /nonexistent-folder row below shows.
    std::string file = (std::filesystem::temp_directory_path() / "scramble-options-clip.mp4").string();
    auto clip = Parse({"--seed", "7", "--clip", file, "--round", "2", "--from", "3.5", "--to", "23.5",
                       "--fps", "60", "--follow", "bot 4", "--size", "640x360"});
    ASSERT_TRUE(clip.Ok()) << clip.Message();
    EXPECT_EQ(clip.Value().clip, file);
    EXPECT_EQ(clip.Value().round, 2);
    EXPECT_DOUBLE_EQ(clip.Value().clipFrom, 3.5);
    EXPECT_DOUBLE_EQ(clip.Value().clipTo, 23.5);
    EXPECT_EQ(clip.Value().fps, 60);
    EXPECT_EQ(clip.Value().follow, "bot 4");
    // The target is kept twice, as typed and as a number. Bots count from 1, so "bot 0" is refused
    // below.
    EXPECT_EQ(clip.Value().followBot, 4);
    // A replay's rounds count over every game it holds.
    auto replayed = Parse({"--replay", "game.replay", "--clip", file, "--round", "5", "--follow", "bot 12"});
    ASSERT_TRUE(replayed.Ok()) << replayed.Message();
    EXPECT_EQ(replayed.Value().replayFile, "game.replay");
    // Round 5 passes only because of --replay; with --clip alone, even 4 is refused below.
    EXPECT_EQ(replayed.Value().round, 5);
    EXPECT_EQ(replayed.Value().followBot, 12);
    auto plain = Parse({"--clip", file});
    ASSERT_TRUE(plain.Ok()) << plain.Message();
    // Pins the defaults of a bare --clip: 30 frames per second and a window 20 seconds long. Only
    // the length is checked, not where the window starts.
    EXPECT_EQ(plain.Value().fps, 30);
    EXPECT_DOUBLE_EQ(plain.Value().clipTo - plain.Value().clipFrom, 20);
}

struct BadArguments {
    std::vector<std::string> args;
    const char* says;
};

TEST(AppOptions, BadArgumentsAreRefusedWithAMessageNamingThem) {
    // Many rows sit on an edge: 601 is just past the 600 allowed, and --to equal to --from is
    // already too early. The nan rows matter because nan compares false with everything, so a
    // check that only asks whether a value is too small or too large would let it through. Several
    // rows hold values that are fine alone and refused only for the flags beside them.
    const BadArguments rows[] = {
        {{"--games", "0"}, "--games takes a number of games of at least 1"},
        {{"--games"}, "--games needs"},
        {{"--seed", "-3"}, "--seed takes a whole number"},
        {{"--round", "4", "--stage", "Area Gone"}, "--round takes 1, 2 or 3"},
        {{"--round", "2"}, "--round goes with --stage or --clip"},
        {{"--clip", "/tmp/c.mp4", "--round", "4"}, "--round takes 1, 2 or 3, not '4'"},
        {{"--replay", "game.replay", "--clip", "/tmp/c.mp4", "--seed", "7"}, "leave out --seed and --stage"},
        {{"--replay", "game.replay", "--stage", "Area Gone"}, "leave out --seed and --stage"},
        {{"--from", "2"}, "--from, --to, --fps and --follow go with --clip"},
        {{"--follow", "bot 4"}, "--from, --to, --fps and --follow go with --clip"},
        {{"--clip", "/tmp/c.mp4", "--follow", "the referee"}, "--follow takes player or bot N"},
        {{"--clip", "/tmp/c.mp4", "--follow", "bot 0"}, "--follow takes player or bot N"},
        {{"--clip", "/tmp/c.mp4", "--fps", "25"}, "--fps takes 30 or 60, not '25'"},
        {{"--clip", "/tmp/c.mp4", "--from", "9", "--to", "9"}, "--to must come after --from"},
        {{"--clip", "/tmp/c.mp4", "--to", "601"}, "--to takes a number of seconds from 0 to 600"},
        {{"--clip", "/tmp/c.mp4", "--headless"}, "leave out --headless"},
        {{"--clip", "/tmp/c.mp4", "--games", "2"}, "leave out --games and --seconds"},
        {{"--clip", "/tmp/c.mp4", "--screenshot", "/tmp/s.png"}, "choose one"},
        {{"--clip", "/nonexistent-folder/c.mp4"}, "--clip cannot write '/nonexistent-folder/c.mp4'"},
        {{"--overview", "--stage", "Color Gate"}, "--overview goes with --screenshot --stage"},
        {{"--stage", "Area Gone", "--games", "3"}, "leave out --games"},
        {{"--player", "bot"}, "--player takes auto or idle"},
        {{"--seconds", "0"}, "--seconds takes a positive number"},
        {{"--ad-cap", "-1"}, "--ad-cap takes a number of seconds, 0 or more"},
        {{"--ad-cap", "nan"}, "--ad-cap takes a number of seconds, 0 or more"},
        {{"--frobnicate"}, "unknown argument '--frobnicate'"},
        {{"--seconds", "nan"}, "--seconds takes a positive number"},
        {{"--seconds", "1e12"}, "--seconds takes a positive number"},
        {{"--at", "inf"}, "--at takes a number of seconds from 0 to 600"},
        {{"--at", "nan"}, "--at takes a number of seconds from 0 to 600"},
        {{"--at", "1e12"}, "--at takes a number of seconds from 0 to 600"},
        {{"--lang", "Klingon"}, "--lang takes a language name"},
        {{"--size", "16384x16384"}, "--size takes a size such as 1280x720, each side from 64 to 8192"},
        {{"--data-dir", ""}, "--data-dir takes a folder, not an empty value"},
        {{"--stage", ""}, "--stage takes a stage name, not an empty value"},
        {{"--report", ""}, "--report takes a file, not an empty value"},
        {{"--screenshot", "/nonexistent-folder/x.png"},
         "--screenshot cannot write '/nonexistent-folder/x.png'"},
    };
    for (const auto& row : rows) {
        auto o = Parse(row.args);
        // An accepted row ends the whole test, since there would be no message to read. A wrong
        // message only marks a failure, and the remaining rows still run.
        ASSERT_FALSE(o.Ok()) << row.says;
        EXPECT_NE(o.Message().find(row.says), std::string::npos) << o.Message();
    }
}

}  // namespace
}  // namespace scramble
