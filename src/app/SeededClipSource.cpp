#include "app/SeededClipSource.h"

namespace scramble {

SeededClipSource::SeededClipSource(GameApp& app) : app(app), runner(app, quiet) {}

int SeededClipSource::Start() {
    return runner.Begin();
}

bool SeededClipSource::Advance() {
    // The lines are only kept while a frame is played; nobody reads them.
    quiet.str({});
    return runner.Advance();
}

std::string SeededClipSource::Describe() const {
    return "the game of seed " + std::to_string(app.Options().seed);
}

}  // namespace scramble
