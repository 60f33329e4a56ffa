/*
 * Drives a HeadlessRunner one frame at a time, either through the seeded game or, once PlayBack
 * has set `replay`, through a recording. That pointer also decides how the clip is described and
 * how its rounds are counted.
 */
#include "app/SeededClipSource.h"

namespace scramble {

SeededClipSource::SeededClipSource(GameApp& app) : app(app), runner(app, quiet) {}

void SeededClipSource::PlayBack(ReplayPlayer& player, int round) {
    replay = &player;
    replayRound = round;
    runner.PlayBack(player);
}

int SeededClipSource::Start() {
    return runner.Begin();
}

bool SeededClipSource::Advance() {
    // The lines are only kept while a frame is played; nobody reads them.
    quiet.str({});
    return runner.Advance();
}

std::string SeededClipSource::Describe() const {
    return (replay ? "the recorded game of seed " : "the game of seed ") + std::to_string(app.Options().seed);
}

int SeededClipSource::RoundNumber(const RoundRecord& round, int played) const {
    if (replay) return played;
    // A round of a second or later game counts as 0, so it cannot be taken for round 1 to 3 of the
    // first.
    return round.game == 1 ? round.round : 0;
}

int SeededClipSource::ClipRound() const {
    return replay ? replayRound : app.Options().round;
}

}  // namespace scramble
