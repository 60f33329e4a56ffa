#include "app/GameReport.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "app/BuildInfo.h"

namespace scramble {

namespace {
// Keys in the order written, so that a person reading the file finds the same layout on every line.
using OrderedJson = nlohmann::ordered_json;

// Game time is counted in frames of 1/60 s; three decimals say all there is and keep the lines short.
double Rounded(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}
}  // namespace

std::string GameReport::Line(const RoundRecord& r) {
    OrderedJson j;
    j["type"] = "round";
    j["game"] = r.game;
    j["round"] = r.round;
    j["stage"] = r.stage;
    j["elimination"] = r.isElimination;
    j["field"] = r.field;
    j["quota"] = r.quota;
    j["qualified"] = r.qualified;
    j["eliminated"] = r.eliminated;
    j["player"] = r.player;
    j["seconds"] = Rounded(r.seconds);
    if (r.first >= 0)
        j["first"] = Rounded(r.first);
    else
        j["first"] = nullptr;
    j["lost"] = r.lost;
    j["money_awarded"] = r.moneyAwarded;
    j["experience_awarded"] = r.experienceAwarded;
    j["camera_frames"] = r.cameraFrames;
    j["hidden_frames"] = r.hiddenFrames;
    j["inside_frames"] = r.insideFrames;
    j["buried_frames"] = r.buriedFrames;
    return j.dump();
}

std::string GameReport::Line(const GameRecord& r) {
    OrderedJson j;
    j["type"] = "game";
    j["game"] = r.game;
    j["outcome"] = r.outcome;
    j["round"] = r.round;
    j["money_awarded"] = r.moneyAwarded;
    j["money"] = r.money;
    j["level"] = r.level;
    j["experience"] = r.experience;
    j["wins"] = r.wins;
    // Last, so that readers of the older lines find every field where it was.
    j["version"] = BuildInfo::Version();
    return j.dump();
}

Expected<bool> GameReport::Create(const std::filesystem::path& file, GameReport& report) {
    report.out.open(file, std::ios::out | std::ios::trunc);
    if (!report.out.is_open())
        return Error{"--report: cannot write " + file.string() + " (" + std::strerror(errno) +
                     "); pick a file in a folder that exists and is writable"};
    return true;
}

void GameReport::WriteLine(const std::string& line) {
    if (!out.is_open()) return;
    out << line << '\n';
    out.flush();
}

}  // namespace scramble
