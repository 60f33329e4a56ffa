/*
 * Turns the command line into one AppOptions value or one error message, and builds the help text.
 * A single pass over argv fills the fields, testing a value on the spot when it can be judged
 * alone. Rules that tie flags together wait until the pass is over, so the order in which flags
 * are typed does not matter to them. The first problem found ends the parse, and its message is
 * the whole result. The help text states defaults and limits by hand, so a change to a default, a
 * range or a flag has to be made there as well.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/sdk/SystemLanguage.h"
#include "shell/Constants.h"

namespace scramble {

namespace {
// Succeeds only when the whole of `s` is one number: "30" passes, while "30s" and "" do not. `out`
// may already have been written when the result is false ("30s" leaves 30 in it), so a caller must
// drop the value on failure, as the parser below does by returning an error.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        // strtod reads up to a terminating zero, which a string_view does not promise: a view of
        // the "1280" in "1280x720" runs straight on into the 'x'.
        std::string copy(s);
        double d = std::strtod(copy.c_str(), &end);
        out = T(d);
        // nan and inf parse, and would stall whatever waits for that many seconds.
        return end && *end == '\0' && std::isfinite(d);
    } else {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        // Both tests are needed: `ec` catches text that is no number or does not fit the type, and
        // `ptr` catches leftovers, since "12x" converts to 12 without an error. For an unsigned
        // type a minus sign is no number, so "-1" fails instead of wrapping round.
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    }
}
// Whether a file can be written at `path`, found without leaving anything behind: a screenshot is
// taken after the game has been played forward, too late to say that the path was bad.
bool CanWrite(const std::filesystem::path& path) {
    // Passing an error code picks the filesystem overloads that report a failure through it
    // instead of throwing, so a path that cannot be examined does not end the program here.
    std::error_code error;
    // This has to be asked before the probe below, which creates the file when there is none;
    // asked afterwards, the answer would be yes for a new file too and it would be left behind.
    bool existed = std::filesystem::exists(path, error);
    if (std::filesystem::is_directory(path, error)) return false;
    // Append mode leaves the contents of an existing file alone, where a plain output stream would
    // empty it. The stream is a temporary, so it is closed by the end of this statement, before
    // the removal.
    bool opened = std::ofstream(path, std::ios::app).good();
    if (opened && !existed) std::filesystem::remove(path, error);
    return opened;
}
}  // namespace

std::string AppUsage() {
    // The --stage example is a stage of the catalogue, by its name and by its template's.
    const std::string example(Constants::Minigame21Name);
    std::string exampleTemplate;
    // Dropping the spaces gives the template form of the name: "Ab Cd" would become "AbCd".
    for (char c : example)
        if (c != ' ') exampleTemplate += c;
    // The raw text ends at the first closing bracket followed by a quote, so the quote just before
    // that bracket is printed and opens the quoted example. The text is split in two there to let
    // both example names in.
    return R"(usage: scramble [options]

  --headless            no window, no graphics, no audio device; an autopilot plays
  --seed N              seed of the game's random draws (default 1)
  --seconds S           stop after S seconds of game time
  --testing             the game manager's test switch (shorter waits)
  --assets DIR          the assets folder (default: $SCRAMBLE_ASSETS, else the installed game's
                        share/games/scramble, else the source tree's for a program in its build folder)
  --data-dir DIR        where saved data lives (default: $XDG_DATA_HOME/scramble)
  --report FILE         write one JSON line per round and per game
  --games N             headless: play N games in a row (default 1)
  --player auto|idle    headless: the autopilot plays, or a player who never touches the controls
  --stage NAME          play only this stage, by name or template (")" +
           example + "\", " + exampleTemplate + R"(),
                        as the first round whose pool holds it, with that round's field
  --round R             with --stage: as round R (1, 2 or 3; the stage must be in its pool)
  --list-stages         print the stage catalogue and exit
  --lang NAME           the system language, a name of the country table (e.g. English)
  --realtime            pace a headless run to the wall clock
  --country-url URL     address of the country list
  --ad-cap SECONDS      the offline ad network shows at most one interstitial in any SECONDS, the
                        first no sooner after start (default 90; 0 for no cap)
  --screenshot FILE     render one frame to a PNG and exit
  --screen NAME         with --screenshot: menu, language, review, banner, settings, store, price
                        (the store on a locked costume), bought (the menu after a purchase), rewarded,
                        joining, interstitial, announce, countdown, play, qualified, eliminated,
                        roundover, lineup, champion, stats or pause
  --at SECONDS          with --screenshot --stage: the moment of the seeded run to render
  --overview            with --screenshot --stage: the course from above and behind its start,
                        without the interface and the contestants, instead of the player's view
  --size WxH            window, screenshot or clip size (default 1280x720)
  --clip FILE           render a span of a round of the seeded game (with --replay, of the recorded
                        game) to a video file with its music and effects, and exit; the container
                        follows the extension (.mp4, .mkv, .webm...); H.264 where this FFmpeg has
                        it, else VP9 or MPEG-4 Visual
  --round R             with --clip: the round (default 1; with --stage, the stage's round); with
                        --replay, counted over the whole recording, as the replay's bar counts them
  --from S, --to S      with --clip: the span, in seconds from the round's start (default 0 to 20)
  --fps N               with --clip: 30 or 60 frames per second (default 30)
  --follow NAME         with --clip: the view follows this contestant, player or bot N (the N-th
                        of the round's field, as the replay's bar names them), from behind, instead
                        of the game's camera
  --replay FILE         play a recorded game back in the window (pause, step, speed, rounds, follow);
                        with --headless, re-simulate it and print its summary and state hash; with
                        --clip, render a span of one of its rounds. Every game is recorded under
                        <data dir>/replays/ (the last 20 are kept)
  --version             print the version and exit
  --help                this text

exit status: 0 a normal end, 2 bad arguments or a replay this build cannot play, 3 content that cannot be loaded, 4 a headless game
that is stuck (a round or screen that does not end)
)";
}

// A flag given twice keeps its last value, as each one simply overwrites its field: "--seed 1
// --seed 2" runs with 2.
Expected<AppOptions> ParseAppOptions(int argc, char** argv) {
    AppOptions o;
    // The defaults 0, 20 and 30 are also values a user may type, so the fields alone cannot show
    // whether a flag was given. These record it for the check against a missing --clip.
    bool fromGiven = false, toGiven = false, fpsGiven = false;
    std::string roundGiven;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the argument after the flag and moves `i` on to it, so the loop does not read it
        // again as a flag. Whatever comes next is taken, dashes or not: "--stage --headless" gives
        // a stage named "--headless".
        auto value = [&](std::string_view what) -> Expected<std::string> {
            if (i + 1 >= argc) return Error{std::string(a) + " needs " + std::string(what)};
            std::string given = argv[++i];
            // An unset variable in a script gives an empty value; read as "not given", it would
            // send a test's saves into the player's own data folder.
            if (given.empty())
                return Error{std::string(a) + " takes " + std::string(what) + ", not an empty value"};
            return given;
        };
        auto bad = [&](const std::string& v, std::string_view what) {
            return Error{std::string(a) + " takes " + std::string(what) + ", not '" + v + "'"};
        };
// Declares `v` and `s` in the branch that uses it and can return from the parser, so it needs a
// braced block of its own and fits only once in each. `s` refers into `v` and is valid until that
// block ends.
#define SCRAMBLE_VALUE(what)           \
    auto v = value(what);              \
    if (!v) return Error{v.Message()}; \
    const std::string& s = v.Value();
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // This is only noted and the parse goes on, so a bad argument further along still
            // gives an error instead of the help.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--testing") {
            o.testing = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--overview") {
            o.overview = true;
        } else if (a == "--list-stages") {
            o.listStages = true;
        } else if (a == "--seed") {
            SCRAMBLE_VALUE("a whole number");
            if (!ParseNumber(s, o.seed)) return bad(s, "a whole number");
            // Needed because seed 1 is also the default: --replay must refuse a typed "--seed 1"
            // as well.
            o.seedGiven = true;
        } else if (a == "--seconds") {
            SCRAMBLE_VALUE("a number of seconds");
            double d;
            // The parse stands first so that `d` is compared only once it has been set. Zero is
            // refused here, unlike for --at, where it is the first moment of the round.
            if (!ParseNumber(s, d) || d <= 0 || d > AppOptions::kMaxSeconds)
                return bad(
                    s, "a positive number of seconds up to " + std::to_string(int(AppOptions::kMaxSeconds)));
            o.seconds = d;
        } else if (a == "--at") {
            SCRAMBLE_VALUE("a number of seconds");
            double d;
            if (!ParseNumber(s, d) || d < 0 || d > AppOptions::kMaxAt)
                return bad(s, "a number of seconds from 0 to " + std::to_string(int(AppOptions::kMaxAt)));
            o.at = d;
        } else if (a == "--games") {
            SCRAMBLE_VALUE("a number of games");
            if (!ParseNumber(s, o.games) || o.games < 1) return bad(s, "a number of games of at least 1");
        } else if (a == "--round") {
            SCRAMBLE_VALUE("1, 2 or 3");
            // A replay's rounds count on over the games it holds; that bound waits for the file.
            if (!ParseNumber(s, o.round) || o.round < 1) return bad(s, "1, 2 or 3");
            // The typed text is kept for the upper bound, which is tested after the loop, when `s`
            // is gone.
            roundGiven = s;
        } else if (a == "--player") {
            SCRAMBLE_VALUE("auto or idle");
            if (s != "auto" && s != "idle") return bad(s, "auto or idle");
            o.player = s;
        } else if (a == "--assets") {
            SCRAMBLE_VALUE("a folder");
            o.assetsDir = s;
        } else if (a == "--data-dir") {
            SCRAMBLE_VALUE("a folder");
            o.dataDir = s;
        } else if (a == "--report") {
            SCRAMBLE_VALUE("a file");
            o.reportFile = s;
        } else if (a == "--stage") {
            SCRAMBLE_VALUE("a stage name");
            o.stage = s;
        } else if (a == "--lang") {
            SCRAMBLE_VALUE("a language name");
            if (!SystemLanguage::Find(s)) return bad(s, "a language name such as English, German or Unknown");
            o.lang = s;
        } else if (a == "--country-url") {
            SCRAMBLE_VALUE("an address");
            o.countryUrl = s;
        } else if (a == "--ad-cap") {
            SCRAMBLE_VALUE("a number of seconds");
            double d;
            // Zero passes because it means no cap; leaving the flag out keeps the optional empty,
            // which is a different case.
            if (!ParseNumber(s, d) || !std::isfinite(d) || d < 0)
                return bad(s, "a number of seconds, 0 or more");
            o.adCapSeconds = d;
        } else if (a == "--replay") {
            SCRAMBLE_VALUE("a replay file");
            o.replayFile = s;
        } else if (a == "--screenshot") {
            SCRAMBLE_VALUE("a PNG file");
            o.screenshot = s;
        } else if (a == "--screen") {
            SCRAMBLE_VALUE("a screen name");
            o.screen = s;
        } else if (a == "--clip") {
            SCRAMBLE_VALUE("a video file");
            o.clip = s;
        } else if (a == "--from" || a == "--to") {
            // Both ends of the span share this branch and its range, and the flag's own name picks
            // the field to fill. Their order is compared after the loop, since either may be typed
            // first or left out.
            SCRAMBLE_VALUE("a number of seconds");
            double d;
            if (!ParseNumber(s, d) || d < 0 || d > AppOptions::kMaxAt)
                return bad(s, "a number of seconds from 0 to " + std::to_string(int(AppOptions::kMaxAt)));
            (a == "--from" ? o.clipFrom : o.clipTo) = d;
            (a == "--from" ? fromGiven : toGiven) = true;
        } else if (a == "--fps") {
            SCRAMBLE_VALUE("30 or 60");
            if (!ParseNumber(s, o.fps) || (o.fps != 30 && o.fps != 60)) return bad(s, "30 or 60");
            fpsGiven = true;
        } else if (a == "--follow") {
            SCRAMBLE_VALUE("player or bot N");
            // "bot 3" yields "3". Text without the "bot " prefix, such as "bot3", yields an empty
            // view, which ParseNumber refuses, so no separate test of the prefix is needed.
            std::string_view number =
                std::string_view(s).substr(0, 4) == "bot " ? std::string_view(s).substr(4) : "";
            if (s != "player" && (!ParseNumber(number, o.followBot) || o.followBot < 1))
                return bad(s, "player or bot N (N from 1, the bots of the field in their order)");
            o.follow = s;
        } else if (a == "--size") {
            SCRAMBLE_VALUE("WIDTHxHEIGHT");
            // For "1280x720" `x` is 4: the four characters before it are the width and the rest is
            // the height. "1280x" fails on an empty height and "1280x720x2" on the leftover "x2".
            size_t x = s.find('x');
            if (x == std::string::npos || !ParseNumber(std::string_view(s).substr(0, x), o.width) ||
                !ParseNumber(std::string_view(s).substr(x + 1), o.height) || o.width < AppOptions::kMinSide ||
                o.height < AppOptions::kMinSide || o.width > AppOptions::kMaxSide ||
                o.height > AppOptions::kMaxSide)
                return bad(s, "a size such as 1280x720, each side from " +
                                  std::to_string(AppOptions::kMinSide) + " to " +
                                  std::to_string(AppOptions::kMaxSide));
        } else {
            return Error{"unknown argument '" + std::string(a) + "' (see --help)"};
        }
#undef SCRAMBLE_VALUE
    }
    if (o.clip.empty()) {
        if (fromGiven || toGiven || fpsGiven || !o.follow.empty())
            return Error{"--from, --to, --fps and --follow go with --clip"};
    } else {
        if (o.headless) return Error{"--clip renders pictures and sound; leave out --headless"};
        if (!o.screenshot.empty())
            return Error{"--clip and --screenshot each render on their own; choose one"};
        // `seconds` is tested for being present, not for its amount, while --games 1 passes
        // because it equals the default.
        if (o.games != 1 || o.seconds)
            return Error{"--clip plays the first game up to the span's end; leave out --games and --seconds"};
        // Defaults take part in this: "--from 25" alone is refused, because the end is still 20,
        // and "--from 25 --to 30" passes.
        if (o.clipTo <= o.clipFrom) return Error{"--to must come after --from (the clip would be empty)"};
        if (!CanWrite(o.clip))
            return Error{"--clip cannot write '" + o.clip.string() +
                         "' (check that its folder exists and may be written)"};
    }
    // A round of 0 means the flag was not given, as the loop refuses anything below 1.
    if (o.round && o.stage.empty() && o.clip.empty()) return Error{"--round goes with --stage or --clip"};
    // "--replay FILE --clip OUT --round 5" gets past this, since a recording may hold several
    // games and its rounds are counted across them.
    if (o.round > 3 && o.replayFile.empty())
        return Error{"--round takes 1, 2 or 3, not '" + roundGiven + "'"};
    if (!o.replayFile.empty() && (o.seedGiven || !o.stage.empty()))
        return Error{
            "--replay plays the recorded game with its own seed and stage; leave out --seed and --stage"};
    if (!o.stage.empty() && o.games != 1)
        return Error{"--stage plays one round of one game; leave out --games"};
    if (!o.screen.empty() && o.screenshot.empty()) return Error{"--screen goes with --screenshot"};
    if (o.overview && (o.screenshot.empty() || o.stage.empty()))
        return Error{"--overview goes with --screenshot --stage"};
    // Tested last, so the disk is not touched for a screenshot when the flags already contradict
    // each other.
    if (!o.screenshot.empty() && !CanWrite(o.screenshot))
        return Error{"--screenshot cannot write '" + o.screenshot.string() +
                     "' (check that its folder exists and may be written)"};
    return o;
}

}  // namespace scramble
