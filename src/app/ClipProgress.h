#pragma once
// The progress bar of a clip export on the terminal: "[#####.....]  45% 9.0/20.0 s", redrawn in
// place (a carriage return, no new line) on a terminal at most every tenth of a second, and as one
// line per tenth of the clip where the output goes to a file, so that a log stays readable.
#include <cstdio>
#include <string>

namespace scramble {

class ClipProgress {
public:
    /// Writes to `out`; `inPlace` redraws one line (a terminal), else whole lines at every tenth.
    ClipProgress(std::FILE* out, bool inPlace, double totalSeconds);

    /// The bar for `done` of `total` seconds, `width` cells wide. [Limit: total > 0]
    static std::string Bar(double done, double total, int width = 20);

    /// Shows `done` seconds encoded; `wallSeconds` since the start decides whether it is time to redraw.
    void Show(double done, double wallSeconds);
    /// Shows the bar at `done` seconds, however little time passed since the last, and ends its line.
    void Finish(double done);

private:
    std::FILE* out;
    bool inPlace;
    double total;
    double lastShown = -1;
    int lastTenth = -1;
};

}  // namespace scramble
