#include "app/ClipRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/ClipProgress.h"
#include "app/GameInterface.h"
#include "app/GameWatcher.h"
#include "app/StateHash.h"
#include "app/WindowedRunner.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/video/ClipEncoder.h"

namespace scramble {

namespace {
// A clip frame is due once the game has reached its moment; the game's clock is a sum of frame
// times, so "reached" allows for the rounding of that sum.
constexpr double kTimeSlack = 1e-6;
// How the followed view trails its contestant: behind and above, easing after it so that a turn
// or a bump does not shake the picture, but jumping along with a respawn.
constexpr float kFollowBack = 6.0f, kFollowUp = 2.8f, kFollowLookUp = 1.0f;
constexpr float kFollowEaseSeconds = 0.15f, kFollowTurnSeconds = 0.4f, kFollowJump = 10.0f;

}  // namespace

ClipRecorder::ClipRecorder(GameApp& a, ClipSource& s) : app(a), source(s) {}

ClipRecorder::~ClipRecorder() = default;

bool ClipRecorder::MixUpTo(double now) {
    AudioMixer& mixer = window->Interface().Audio();
    int64_t due = std::llround(now * kSampleRate);
    while (samplesMixed < due) {
        int n = int(std::min<int64_t>(due - samplesMixed, 4096));
        mixBuffer.resize(size_t(n) * 2);
        mixer.Render(mixBuffer.data(), n);
        int64_t from = samplesMixed - startSample;
        samplesMixed += n;
        if (!isRecording) continue;
        // Only what falls inside the span goes into the clip.
        int64_t take = std::clamp<int64_t>(totalSamples - from, 0, n);
        if (take > 0)
            if (auto added = encoder->AddAudio(mixBuffer.data(), int(take)); !added)
                return error = added.Message(), false;
    }
    return true;
}

void ClipRecorder::Follow(float dt) {
    const std::string& name = app.Options().follow;
    SceneObject* target = followed.Get();
    GlRenderer& renderer = window->Renderer();
    if (!target || !target->ActiveInHierarchy()) {
        renderer.mainViewOverride.reset();
        hasFollowView = false;
        if (isRecording && !hasWarnedFollow) {
            std::fprintf(
                stderr,
                "\nscramble: --follow: '%s' is not on the course here; the clip shows the game's view\n",
                name.c_str());
            hasWarnedFollow = true;
        }
        return;
    }
    Vec3 at = target->transform.Position();
    Vec3 facing = target->transform.Forward();
    facing.y = 0;
    if (facing.SqrLength() > 1e-4f) {
        float turn = hasFollowView ? 1 - std::exp(-dt / kFollowTurnSeconds) : 1;
        Vec3 heading = Lerp(followHeading, facing.Normalized(), turn).Normalized();
        if (heading.SqrLength() > 0) followHeading = heading;
    }
    Vec3 wanted = at - followHeading * kFollowBack + Vec3{0, kFollowUp, 0};
    bool jump = !hasFollowView || Distance(wanted, followPosition) > kFollowJump;
    followPosition = jump ? wanted : Lerp(followPosition, wanted, 1 - std::exp(-dt / kFollowEaseSeconds));
    hasFollowView = true;
    Vec3 look = at + Vec3{0, kFollowLookUp, 0} - followPosition;
    renderer.mainViewOverride = ViewPose{followPosition, Quat::LookRotation(look.Normalized())};
}

bool ClipRecorder::BeginRecording(double now) {
    const AppOptions& o = app.Options();
    encoder = std::make_unique<ClipEncoder>();
    ClipSettings settings;
    settings.file = o.clip;
    settings.width = o.width;
    settings.height = o.height;
    settings.fps = o.fps;
    settings.sampleRate = kSampleRate;
    if (auto opened = encoder->Open(settings); !opened) return error = opened.Message(), false;
    isRecording = true;
    startTime = now;
    startSample = samplesMixed;
    // The bot of that number in this round's field, as the replay viewer names it; followed from here
    // on, whatever the numbers of the others.
    if (!o.follow.empty()) followed = WindowedRunner::Contestant(o.followBot);
    // The first drawn frame builds the interface's layout; it is not part of the clip.
    window->Capture(o.width, o.height);
    return true;
}

int ClipRecorder::Run() {
    const AppOptions& o = app.Options();
    window = std::make_unique<WindowedRunner>(app);
    WindowConfig config;
    config.width = o.width;
    config.height = o.height;
    config.hidden = true;
    config.vsync = false;
    if (!window->Open(config, false, error, false)) {
        std::fprintf(stderr, "scramble: %s\n", error.c_str());
        return 4;
    }
    window->Interface().Audio().OpenOffline(kSampleRate);
    window->Interface().Ui().showsControls = false;
    if (int started = source.Start(); started != 0) return started;

    Engine& engine = source.GetEngine();
    std::ostringstream quiet;
    GameWatcher watcher(quiet, nullptr, nullptr);
    watcher.isFollowingScreensOnly = true;
    AudioMixer& mixer = window->Interface().Audio();
    int round = source.ClipRound();
    totalFrames = std::llround((o.clipTo - o.clipFrom) * o.fps);
    totalSamples = totalFrames * kSampleRate / o.fps;
    double clipSeconds = double(totalFrames) / o.fps;
    ClipProgress progress(stderr, isatty(fileno(stderr)) != 0, clipSeconds);
    std::fprintf(stderr, "scramble: playing %s to %.1f s into round %s\n", source.Describe().c_str(),
                 o.clipFrom, round ? std::to_string(round).c_str() : "1");
    auto wallStart = std::chrono::steady_clock::now();
    auto wall = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    double recordingWallStart = 0;
    bool isSourceOver = false;

    while (framesWritten < totalFrames || samplesMixed - startSample < totalSamples || !isRecording) {
        double before = engine.GetTime().time;
        if (!source.Advance()) {
            isSourceOver = true;
            break;
        }
        watcher.Observe(engine);
        double now = engine.GetTime().time;
        // The sound of the frame just played, with what the last frame started; then this frame's.
        if (!MixUpTo(now)) break;
        // Only the sound of the interface's step: the rest of it (the back key, the pause screen's
        // settings) is for a player's hands, and would bring panels into the game that the
        // unwatched game never makes.
        mixer.SetHeld(engine.IsGameSuspended());
        mixer.Update(engine.GetScene());

        if (!isRecording) {
            // The asked round, numbered as the source numbers its rounds (0: any, the first played).
            auto isAsked = [&](const RoundRecord& r, size_t played) {
                int number = source.RoundNumber(r, int(played));
                return number != 0 && (round == 0 || number == round);
            };
            const RoundRecord* current = watcher.CurrentRound();
            bool inRound = watcher.CurrentScreen() == GameWatcher::Screen::Playing && current &&
                           isAsked(*current, watcher.Rounds().size() + 1);
            if (inRound && now - watcher.RoundStartTime() >= o.clipFrom - kTimeSlack) {
                if (!BeginRecording(now)) break;
                recordingWallStart = wall();
                round = source.RoundNumber(*current, int(watcher.Rounds().size() + 1));
            }
            for (size_t i = 0; i < watcher.Rounds().size() && !isRecording; ++i)
                if (const RoundRecord& done = watcher.Rounds()[i]; isAsked(done, i + 1)) {
                    std::fprintf(
                        stderr, "scramble: round %d of %s lasted only %.1f s; ask for a span within it\n",
                        source.RoundNumber(done, int(i + 1)), source.Describe().c_str(), done.seconds);
                    return 2;
                }
            if (!isRecording) continue;
        }
        if (!o.follow.empty()) Follow(float(now - before));
        if (framesWritten < totalFrames && now >= startTime + double(framesWritten) / o.fps - kTimeSlack) {
            Image image = window->Capture(o.width, o.height);
            if (image.Empty()) {
                error = "the driver refused an offscreen picture of " + std::to_string(o.width) + "x" +
                        std::to_string(o.height);
                break;
            }
            // A game frame longer than a clip frame shows in as many clip frames as it lasts.
            while (framesWritten < totalFrames &&
                   now >= startTime + double(framesWritten) / o.fps - kTimeSlack) {
                if (auto added = encoder->AddFrame(image.rgba.data()); !added) {
                    error = added.Message();
                    break;
                }
                ++framesWritten;
            }
            if (!error.empty()) break;
        }
        progress.Show(double(framesWritten) / o.fps, wall());
    }
    if (!error.empty()) {
        std::fprintf(stderr, "\nscramble: %s\n", error.c_str());
        return 4;
    }
    if (!isRecording) {
        std::fprintf(stderr,
                     "scramble: %s ended before round %s reached %.1f s (the player went out, or the game "
                     "stopped); ask for an earlier round\n",
                     source.Describe().c_str(), round ? std::to_string(round).c_str() : "1", o.clipFrom);
        return 2;
    }
    if (auto finished = encoder->Finish(); !finished) {
        std::fprintf(stderr, "\nscramble: %s\n", finished.Message().c_str());
        return 4;
    }
    progress.Finish(double(framesWritten) / o.fps);
    double seconds = double(framesWritten) / o.fps;
    if (isSourceOver && framesWritten < totalFrames)
        std::fprintf(stderr, "scramble: the game ended %.1f s into the span; the clip is that long\n",
                     seconds);
    double encodeWall = wall() - recordingWallStart;
    std::error_code sizeError;
    auto bytes = std::filesystem::file_size(o.clip, sizeError);
    std::printf(
        "scramble: wrote %s (%.1f s, %lld frames at %d fps, %dx%d, %s and %s, %.1f MB) in %.1f s, %.2f s of "
        "clip per "
        "second (%.1f s fast-forward before); game time %.2f s, state hash %016llx\n",
        o.clip.string().c_str(), seconds, static_cast<long long>(framesWritten), o.fps, o.width & ~1,
        o.height & ~1, encoder->VideoEncoderName().c_str(), encoder->AudioEncoderName().c_str(),
        double(bytes) / 1e6, encodeWall, encodeWall > 0 ? seconds / encodeWall : 0.0, recordingWallStart,
        engine.GetTime().time, static_cast<unsigned long long>(StateHash(engine)));
    return 0;
}

}  // namespace scramble
