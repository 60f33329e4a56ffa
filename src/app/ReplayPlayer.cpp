/*
 * Plays a recorded game again by feeding its frames to a live engine. Load and OptionsFor come
 * first and yield a replay this build can reproduce and the options to boot the app with; the
 * constructor then sorts the recorded answers by channel. Start must run before Step, since it
 * installs the hook that Step hands each frame to. Step performs the recorded presses, runs one
 * engine frame in which the hook puts in the recorded keys and sticks, and notes where rounds
 * begin. Meanwhile TakeAnswer gives out the recorded outside answers once their frame is reached.
 */
#include "app/ReplayPlayer.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "app/BuildInfo.h"
#include "app/GameApp.h"
#include "app/GameWatcher.h"
#include "app/WindowedRules.h"
#include "flow/panels/ControlPanel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SystemLanguage.h"
#include "platform/ui/Button.h"

namespace scramble {

namespace {
// A stream without a buffer is in a failed state from the start and drops whatever is printed to
// it. It is static so that the reference stays valid for the watcher.
std::ostream& Quiet() {
    static std::ostream quiet(nullptr);
    return quiet;
}

// The button at `path` (Button::PathOf) in `scene`, or nullptr.
Button* FindButton(Scene& scene, std::string_view path) {
    // Each step of the path is a name, '#' and a place among the siblings of that name, counted
    // from 0. "A#0/B#1" is the second B under the first root A. `level` holds the objects that the
    // next step chooses from.
    const std::vector<Transform*>* level = &scene.RootTransforms();
    SceneObject* found = nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // The last '#' separates the place, so a name may itself contain one.
        size_t hash = step.rfind('#');
        if (hash == std::string_view::npos) return nullptr;
        std::string_view name = step.substr(0, hash);
        int place = std::atoi(std::string(step.substr(hash + 1)).c_str());
        found = nullptr;
        // `place` goes down only on siblings whose name matches; for B#1 the first B lowers it to
        // 0 and the second is taken.
        for (Transform* t : *level)
            if (t->Object().name == name && place-- == 0) {
                found = &t->Object();
                break;
            }
        if (!found) return nullptr;
        level = &found->transform.Children();
    }
    return found ? found->GetComponent<Button>() : nullptr;
}
}  // namespace

// At each frame's start, after Input has latched the platform's keys: what the recorded frame saw.
class ReplayPlayer::FrameHook final : public EngineSystem {
public:
    explicit FrameHook(Engine& engine) : engine(engine) {}
    void BeginFrame() override {
        // Without a frame from Step, live input is left alone.
        if (!frame) return;
        if (Input* input = engine.GetSystem<Input>()) input->ReplaceFrame(frame->held, frame->down);
        // When the recorded frame had no sticks, or no control panel exists now, the sticks are
        // not touched.
        if (ControlPanel* controls = ControlPanel::Existing(); controls && frame->hasSticks) {
            if (Joystick* move = controls->movementJoystick.Get()) move->RestoreInput(frame->move);
            if (Joystick* look = controls->lookJoyStick.Get()) look->RestoreInput(frame->look);
        }
        // Used up, so the same input is not put in twice.
        frame = nullptr;
    }
    const ReplayFrame* frame = nullptr;

private:
    Engine& engine;
};

Expected<Replay> ReplayPlayer::Load(const std::filesystem::path& file,
                                    const std::filesystem::path& assetsDir) {
    auto read = ReadReplay(file);
    if (!read) return read;
    const ReplayHeader& h = read.Value().header;
    std::string name = "'" + file.string() + "'";
    // Checked before the assets, whose hash means reading every file under the folder.
    if (h.buildId != BuildInfo::Version())
        return Error{name + " was recorded by scramble " + h.buildId + "; this is scramble " +
                     std::string(BuildInfo::Version()) + ", which would not play it the same"};
    if (h.assetsHash != AssetsHash(assetsDir))
        return Error{name + " was recorded with other assets than those in '" + assetsDir.string() +
                     "', which would not play it the same"};
    if (!h.language.empty() && !SystemLanguage::IsKnown(h.language))
        return Error{name + " names a language this build does not know ('" + h.language + "')"};
    return read;
}

Expected<AppOptions> ReplayPlayer::OptionsFor(const Replay& replay, AppOptions base,
                                              const std::filesystem::path& dataDir) {
    const ReplayHeader& h = replay.header;
    base.seed = h.seed;
    // What the header records replaces the caller's choice; options not set here keep their values
    // from `base`.
    base.seedGiven = true;
    base.testing = h.testing;
    base.stage = h.stage;
    base.round = h.round;
    base.lang = h.language;
    base.games = 1;
    // No time limit may end the run before the recording does, and a playback is not itself
    // recorded.
    base.seconds.reset();
    base.adCapSeconds = h.adCap;
    base.recordReplay = false;
    base.dataDir = dataDir;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) return Error{"cannot make the folder '" + dataDir.string() + "': " + error.message()};
    // The recorded bytes replace any preference file in the folder. When none were recorded, the
    // folder's contents stay as they are.
    if (!h.preferences.empty()) {
        std::ofstream out(dataDir / "preferences.sqlite3", std::ios::binary | std::ios::trunc);
        out.write(h.preferences.data(), std::streamsize(h.preferences.size()));
        if (!out) return Error{"cannot write the recorded saved data into '" + dataDir.string() + "'"};
    }
    return base;
}

ReplayPlayer::ReplayPlayer(GameApp& app, Replay recorded) : app(app), replay(std::move(recorded)) {
    // Reads the member, since `recorded` has been moved from. Frames are visited in order, so each
    // channel's queue is sorted by frame; the index comes from the frame's address within the
    // vector.
    for (const ReplayFrame& frame : replay.frames) {
        totalSeconds += frame.dt;
        for (const ReplayEvent& e : frame.events)
            if (e.kind == ReplayEvent::Kind::Answer)
                answers[e.name].emplace_back(int64_t(&frame - replay.frames.data()), e.detail);
    }
    // Only a game that was recorded with a window gets the windowed rules around its frames.
    if (!replay.header.headless) rules = std::make_unique<WindowedRules>();
    watcher = std::make_unique<GameWatcher>(Quiet(), nullptr, nullptr);
}

ReplayPlayer::~ReplayPlayer() {
    // Leaves no pointer to a destroyed player behind, and does not unset another player that has
    // become current since.
    if (ReplayTape::Current() == this) ReplayTape::SetCurrent(nullptr);
}

Engine& ReplayPlayer::GetEngine() {
    return app.GetEngine();
}

Expected<bool> ReplayPlayer::Start() {
    Engine& engine = app.GetEngine();
    hook = &engine.AddSystem(std::make_unique<FrameHook>(engine));
    if (Sdk* sdk = engine.GetSystem<Sdk>()) {
        const ReplayHeader& h = replay.header;
        // Starts from the present settings, so that those the header does not hold keep their
        // values.
        OfflineAdConfig ads = sdk->OfflineAds().Config();
        ads.loadLatencySeconds = h.adLoadLatency;
        ads.countdownSeconds = float(h.adCountdown);
        ads.autoCloseSeconds = float(h.adAutoClose);
        ads.interstitialCapSeconds = float(h.adCap);
        ads.isFailingLoads = h.adFailing;
        ads.failMessage = h.adFailMessage;
        sdk->OfflineAds().SetConfig(ads);
        OfflineReviewConfig review = sdk->OfflineReview().Config();
        // -1 becomes no automatic answer, 0 becomes false and 1 becomes true.
        review.autoAnswer =
            h.reviewAutoAnswer < 0 ? std::nullopt : std::optional<bool>(h.reviewAutoAnswer > 0);
        review.requestError = ReviewErrorCode(h.reviewRequestError);
        review.launchError = ReviewErrorCode(h.reviewLaunchError);
        sdk->OfflineReview().SetConfig(review);
    }
    // Set before the game starts, so that answers asked for during the start can come from the
    // recording too.
    ReplayTape::SetCurrent(this);
    return app.StartGame();
}

float ReplayPlayer::NextFrameTime() const {
    return AtEnd() ? 0.0f : replay.frames[size_t(next)].dt;
}

// Repeats one recorded press. A button that is not there is logged and playback goes on, although
// the game no longer matches the recording from then on. Names not listed here do nothing.
void ReplayPlayer::Act(const ReplayEvent& action) {
    Engine& engine = app.GetEngine();
    Sdk* sdk = engine.GetSystem<Sdk>();
    if (action.name == "press") {
        if (Button* button = FindButton(engine.GetScene(), action.detail))
            button->Click();
        else
            Log::Diag("replay", "frame " + std::to_string(next) + ": no button at " + action.detail +
                                    " to press; the playback has left the recorded game");
    } else if (action.name == "close-ad") {
        if (sdk) sdk->OfflineAds().ClosePresented();
    } else if (action.name == "banner") {
        if (sdk) sdk->OfflineAds().ClickBanner();
    } else if (action.name == "review-later" || action.name == "review-rate") {
        if (sdk) sdk->OfflineReview().AnswerPrompt(action.name == "review-rate");
    } else if (action.name == "app-pause" || action.name == "app-resume") {
        app.OnApplicationPause(action.name == "app-pause");
    }
}

bool ReplayPlayer::Step() {
    if (AtEnd()) return false;
    Engine& engine = app.GetEngine();
    const ReplayFrame& frame = replay.frames[size_t(next)];
    // Presses were recorded as coming before their frame, so they go first. Answers are skipped
    // here because TakeAnswer hands them out.
    for (const ReplayEvent& e : frame.events)
        if (e.kind == ReplayEvent::Kind::Action) Act(e);
    if (Sdk* sdk = engine.GetSystem<Sdk>()) sdk->OfflineAds().LandRecordedLoads();
    if (rules) rules->BeforeFrame();
    hook->frame = &frame;
    engine.Frame(frame.dt);
    hook->frame = nullptr;
    playedSeconds += frame.dt;
    if (rules) rules->AfterFrame();
    // The screen before the frame is kept so that only the change to the announcement counts: one
    // that stays up for 100 frames starts one round, not 100.
    GameWatcher::Screen before = watcher->CurrentScreen();
    watcher->Observe(engine);
    if (watcher->CurrentScreen() == GameWatcher::Screen::Announcement &&
        before != GameWatcher::Screen::Announcement) {
        roundStarts.push_back(next);
        ++round;
    }
    // Advanced last, so that log messages and roundStarts above use the index of the frame being
    // played.
    ++next;
    return true;
}

bool ReplayPlayer::SeekRound(int wanted) {
    // `wanted` counts from 1. With 2, playback stops right after the frame in which the second
    // announcement appeared. A round already reached returns true at once, as nothing is rewound.
    while (int(roundStarts.size()) < wanted)
        if (!Step()) return false;
    return true;
}

void ReplayPlayer::SeekFrame(int64_t frame) {
    // Stops with `frame` as the next one to play, or at the recording's end if that comes first.
    // An earlier frame changes nothing.
    while (next < frame && Step()) {
    }
}

std::optional<std::string> ReplayPlayer::TakeAnswer(std::string_view channel) {
    auto found = answers.find(channel);
    if (found == answers.end() || found->second.empty()) return std::nullopt;
    // An answer recorded in frame 40 is held back while the engine's count is 39 and given from 40
    // on. It stays at the front of its queue until then, so later answers on the channel cannot
    // overtake it.
    if (found->second.front().first > app.GetEngine().GetTime().frameCount) return std::nullopt;
    std::string answer = std::move(found->second.front().second);
    found->second.pop_front();
    return answer;
}

}  // namespace scramble
