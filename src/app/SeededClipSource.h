#pragma once
// A clip of the seeded game: the very game `--headless` plays with the same seed and options (its
// fixed frame time, its player at the screens and its autopilot), so that a clip shows what the
// headless summary reports and ends on the same state hash.
#include <memory>
#include <sstream>

#include "app/ClipSource.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"

namespace scramble {

class SeededClipSource : public ClipSource {
public:
    /// `app` must be booted.
    explicit SeededClipSource(GameApp& app);

    int Start() override;
    bool Advance() override;
    Engine& GetEngine() override { return app.GetEngine(); }
    std::string Describe() const override;

private:
    GameApp& app;
    /// The runner's screen-by-screen lines are not for the terminal, which shows the progress bar.
    std::ostringstream quiet;
    HeadlessRunner runner;
};

}  // namespace scramble
