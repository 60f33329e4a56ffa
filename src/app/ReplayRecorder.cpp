/*
 * Collects one ReplayFrame per engine frame and passes it to the writer. Start opens the file and
 * installs the recorder as the current ReplayTape; BeginFrame then samples frame time, keys and
 * sticks, and EndFrame adds the events noted for that frame before writing it. Notes wait in
 * `pending` under the engine's frame number until that frame ends. Finish closes the recording,
 * and later notes and EndFrame calls do nothing.
 */
#include "app/ReplayRecorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "app/BuildInfo.h"
#include "app/GameWatcher.h"
#include "app/StateHash.h"
#include "flow/panels/ControlPanel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace scramble {

namespace {
// Removes the oldest replays in `folder` until `keep` are left.
void Prune(const std::filesystem::path& folder, size_t keep) {
    std::error_code error;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        if (it->path().extension() == ".replay") found.emplace_back(it->last_write_time(error), it->path());
    if (found.size() <= keep) return;
    // Pairs compare by write time first, so the oldest files come to the front; equal times fall
    // back to the path.
    std::sort(found.begin(), found.end());
    // With 22 files found and `keep` 19, i runs from 0 to 2 and the three oldest go. A file that
    // cannot be removed is passed over.
    for (size_t i = 0; i + keep < found.size(); ++i) std::filesystem::remove(found[i].second, error);
}
}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine) : engine(engine) {}

// Writes no end record, so Finish has to be called before this. The tape is cleared only while it
// is still this recorder, which leaves one installed later in place.
ReplayRecorder::~ReplayRecorder() {
    if (ReplayTape::Current() == this) ReplayTape::SetCurrent(nullptr);
}

Expected<std::unique_ptr<ReplayRecorder>> ReplayRecorder::Start(Engine& engine, ReplayHeader header,
                                                                const std::filesystem::path& assetsDir,
                                                                const std::filesystem::path& folder) {
    if (engine.GetTime().frameCount != 0) return Error{"a replay starts with the game's first frame"};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Error{"cannot make the replay folder '" + folder.string() + "': " + error.message()};
    // Leaves 19 old replays, so the new file brings the folder to kKept.
    Prune(folder, kKept - 1);
    header.buildId = std::string(BuildInfo::Version());
    header.assetsHash = AssetsHash(assetsDir);
    header.startedAt = int64_t(std::time(nullptr));
    std::time_t now = std::time_t(header.startedAt);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = std::string(stamp) + "-seed" + std::to_string(header.seed);
    std::filesystem::path file = folder / (base + ".replay");
    // Two recordings begun in the same second with the same seed share a base name; the second
    // gets "-2", the third "-3".
    for (int n = 2; std::filesystem::exists(file, error); ++n)
        file = folder / (base + "-" + std::to_string(n) + ".replay");

    std::unique_ptr<ReplayRecorder> recorder(new ReplayRecorder(engine));
    if (auto opened = recorder->writer.Open(file, header); !opened) return Error{opened.Message()};
    recorder->file = file;
    // `quiet` has no buffer, so text written to it is dropped; the recorder only reads the
    // watcher's current screen.
    recorder->watcher = std::make_unique<GameWatcher>(recorder->quiet, nullptr, nullptr);
    recorder->watcher->isFollowingScreensOnly = true;
    // Installed only once the file is open, so a failed start leaves the current tape as it was.
    ReplayTape::SetCurrent(recorder.get());
    Log::Diag("replay", "recording " + file.string());
    return recorder;
}

int64_t ReplayRecorder::FrameNow() const {
    return engine.GetTime().frameCount;
}

void ReplayRecorder::BeginFrame() {
    // From here until EndFrame has written the frame, NoteAction drops what it is given.
    isInFrame = true;
    const Time& time = engine.GetTime();
    // Clears the last frame's events and sticks; `hasSticks` stays false unless both joysticks are
    // found below.
    frame = {};
    frame.dt = time.unscaledDeltaTime;
    if (Input* input = engine.GetSystem<Input>())
        frame.held = input->HeldMask(), frame.down = input->DownMask();
    if (ControlPanel* controls = ControlPanel::Existing()) {
        Joystick* move = controls->movementJoystick.Get();
        Joystick* look = controls->lookJoyStick.Get();
        if (move && look) {
            frame.hasSticks = true;
            frame.move = move->RawInput();
            frame.look = look->RawInput();
        }
    }
}

void ReplayRecorder::EndFrame() {
    if (isFinished) return;
    // Takes the notes in the order they came; a frame without any is still written, with an empty
    // event list.
    if (auto events = pending.find(FrameNow()); events != pending.end()) {
        frame.events = std::move(events->second);
        pending.erase(events);
    }
    writer.Add(frame);
    ++frames;
    isInFrame = false;
    // Compares the screen before and after this frame, so an announcement that stays up for many
    // frames adds one round start, its first frame.
    GameWatcher::Screen before = watcher->CurrentScreen();
    watcher->Observe(engine);
    if (watcher->CurrentScreen() == GameWatcher::Screen::Announcement &&
        before != GameWatcher::Screen::Announcement)
        roundStarts.push_back(FrameNow());
}

void ReplayRecorder::NoteAction(std::string_view action, std::string_view detail) {
    // Presses from inside a frame are the game's own doing; it does them again on playback.
    if (isInFrame || isFinished) return;
    pending[FrameNow()].push_back({ReplayEvent::Kind::Action, std::string(action), std::string(detail)});
}

// Unlike presses, answers are also kept when they arrive inside a frame, because playback takes
// them from the tape.
void ReplayRecorder::NoteAnswer(std::string_view channel, std::string_view answer) {
    if (isFinished) return;
    pending[FrameNow()].push_back({ReplayEvent::Kind::Answer, std::string(channel), std::string(answer)});
}

void ReplayRecorder::Finish() {
    if (isFinished) return;
    // Set first, so a second call returns early and the end record is written once.
    isFinished = true;
    writer.Finish({StateHash(engine), roundStarts});
    if (ReplayTape::Current() == this) ReplayTape::SetCurrent(nullptr);
    Log::Diag("replay", "wrote " + file.string() + " (" + std::to_string(frames) + " frames, " +
                            std::to_string(writer.Bytes()) + " bytes)");
}

}  // namespace scramble
