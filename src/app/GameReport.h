#pragma once
// What a headless run reports for programs: one JSON object per line, a "round" line when a round's
// outcome and awards are known and a "game" line (ending with the build's "version") when its
// statistics screen opens. Each line is flushed as it is written, so a run that is stopped keeps
// every line of what it finished.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scene/Expected.h"

namespace scramble {

struct RoundRecord {
    /// 1 for the first game of the run.
    int game = 0;
    /// 1 to 3.
    int round = 0;
    std::string stage;
    bool isElimination = false;
    /// Contestants on the course when the count-down ended, the player included.
    int field = 0;
    /// The round's quota: qualifiers of a race, drop-outs of an elimination stage.
    int quota = 0;
    /// The counts when the round ended.
    int qualified = 0;
    int eliminated = 0;
    /// "qualified", "eliminated" or "champion".
    std::string player;
    /// Game time from the count-down's end to the round end.
    double seconds = 0;
    /// Game time from the count-down's end to the round's first arrival or drop-out; negative when
    /// there was none.
    double first = -1;
    /// Contestants that left the course from the count-down on and fell past every volume that
    /// catches the fallen: never respawned, never counted out. Always 0 on a sound course.
    int lost = 0;
    /// Paid for this round: the round award, or the title award after the final.
    int moneyAwarded = 0;
    int experienceAwarded = 0;
    /// Frames from the count-down on in which the stage camera looked at the avatar, and of those the
    /// ones in which course geometry hid the avatar whole, in which the lens sat inside geometry, and
    /// in which the avatar itself was buried in geometry (see CameraSight).
    int cameraFrames = 0;
    int hiddenFrames = 0;
    int insideFrames = 0;
    int buriedFrames = 0;
};

struct GameRecord {
    int game = 0;
    /// "champion" or "out".
    std::string outcome;
    /// The round the game ended in.
    int round = 0;
    /// The sum of this game's awards.
    int moneyAwarded = 0;
    /// As saved when the game ended.
    int money = 0;
    int level = 0;
    int experience = 0;
    int wins = 0;
};

class GameReport {
public:
    /// The JSON line of a record.
    static std::string Line(const RoundRecord& record);
    static std::string Line(const GameRecord& record);

    /// Starts (or truncates) the report file; the error names the file and the reason.
    static Expected<bool> Create(const std::filesystem::path& file, GameReport& report);

    void Write(const RoundRecord& record) { WriteLine(Line(record)); }
    void Write(const GameRecord& record) { WriteLine(Line(record)); }
    bool IsOpen() const { return out.is_open(); }

private:
    void WriteLine(const std::string& line);
    std::ofstream out;
};

}  // namespace scramble
