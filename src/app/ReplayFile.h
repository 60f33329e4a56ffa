#pragma once
// A replay file: one recorded game, small enough to keep every game. A header says what is needed to
// play it again exactly (format version, the build that recorded it, the seed, the assets' content
// hash, the start-up settings that change play, the saved data the game began with); then chunks of
// frames follow, each flushed when written, so that a game that crashes or hangs still leaves every
// frame up to its last second; an end record closes a game that ended normally.
//
// A frame holds its frame time, the two on-screen sticks and the keys as the game saw them, the
// presses that reached the game just before it, and the answers from outside that came in it. Frames
// are coded against the one before: a frame like its predecessor costs nothing but a run count, and
// of a changed one only the changed values are written.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Expected.h"

namespace scramble {

struct ReplayHeader {
    static constexpr uint16_t kFormatVersion = 1;
    uint16_t formatVersion = kFormatVersion;
    std::string buildId;
    uint64_t seed = 1;
    uint64_t assetsHash = 0;
    /// Start-up settings that change play.
    bool headless = false;
    bool testing = false;
    std::string stage;
    int round = 0;
    std::string language;
    /// The offline ad network's settings at the start.
    double adLoadLatency = 0;
    double adCountdown = 0, adAutoClose = 0, adCap = 0;
    bool adFailing = false;
    std::string adFailMessage;
    /// The offline review prompt's settings: its answer without a player (-1: none, 0 not now, 1
    /// rate), and its request and launch errors.
    int8_t reviewAutoAnswer = -1;
    uint8_t reviewRequestError = 0, reviewLaunchError = 0;
    /// The saved data the game began with: the preference file's bytes.
    std::string preferences;
    /// When the game began, seconds since 1970 (for the list of replays only).
    int64_t startedAt = 0;
};

/// Something from outside the frame: a press ("press" with a button's path, "close-ad", ...) before
/// the frame, or an answer on a channel ("country-list", "ad-load") that came during it.
struct ReplayEvent {
    enum class Kind : uint8_t { Action, Answer };
    Kind kind = Kind::Action;
    std::string name, detail;
    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayFrame {
    float dt = 0;
    /// The sticks as the frame began; meaningful when `hasSticks` (the controls panel was up).
    bool hasSticks = false;
    Vec2 move{0, 0}, look{0, 0};
    uint32_t held = 0, down = 0;
    std::vector<ReplayEvent> events;
};

/// How the recorded game ended, written once it ended normally.
struct ReplayEnd {
    uint64_t stateHash = 0;
    /// The first frame of each round played, in order.
    std::vector<int64_t> roundStarts;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    std::optional<ReplayEnd> end;
    /// The file stopped inside a chunk (the game was cut off while writing it).
    bool isTruncated = false;
};

/// Writes a replay as the game goes. Every `kFramesPerChunk` frames are flushed to the file.
class ReplayWriter {
public:
    static constexpr int kFramesPerChunk = 60;
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;
    /// Opens `file` and writes `header`; the error says why it could not.
    Expected<bool> Open(const std::filesystem::path& file, const ReplayHeader& header);
    bool IsOpen() const { return out.is_open(); }
    void Add(const ReplayFrame& frame);
    /// Writes the frames still buffered and the end record, and closes the file.
    void Finish(const ReplayEnd& end);
    /// Bytes written so far.
    uint64_t Bytes() const { return bytes; }

private:
    void Flush();
    std::ofstream out;
    std::string chunk;
    int chunkFrames = 0;
    ReplayFrame last;
    int64_t run = 0;
    uint64_t bytes = 0;
};

/// Reads a whole replay. Refused (the message says why) when it is no replay, of another format
/// version, or damaged; a file cut off inside its last chunk reads up to there.
Expected<Replay> ReadReplay(const std::filesystem::path& file);
/// The same from bytes in memory.
Expected<Replay> ParseReplay(const std::string& bytes);
/// FNV-1a over every file under `assetsDir` (relative paths and bytes, in path order).
uint64_t AssetsHash(const std::filesystem::path& assetsDir);

}  // namespace scramble
