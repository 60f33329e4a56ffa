/*
 * Turns the seconds done into a text bar and limits how often it is printed. Show remembers the
 * last time or tenth it printed, and Finish compares that tenth so that a log does not get its
 * last line twice.
 */
#include "app/ClipProgress.h"

#include <algorithm>
#include <cmath>

namespace scramble {

ClipProgress::ClipProgress(std::FILE* o, bool place, double seconds)
    : out(o), inPlace(place), total(seconds) {}

std::string ClipProgress::Bar(double done, double total, int width) {
    double part = std::clamp(done / total, 0.0, 1.0);
    // A cell fills only once it is whole, and the bar only once everything is done.
    int full = int(std::floor(part * width + 1e-9));
    char figures[64];
    // The 1e-9 absorbs rounding: 29 of 100 s gives 0.29 * 100 = 28.999999999999996, which would
    // otherwise floor to 28%.
    std::snprintf(figures, sizeof figures, "] %3d%% %.1f/%.1f s", int(std::floor(part * 100 + 1e-9)),
                  std::min(done, total), total);
    return "[" + std::string(size_t(full), '#') + std::string(size_t(width - full), '.') + figures;
}

void ClipProgress::Show(double done, double wallSeconds) {
    if (inPlace) {
        // A negative lastShown means nothing is drawn yet, so the first call is never held back.
        if (lastShown >= 0 && wallSeconds - lastShown < 0.1) return;
        lastShown = wallSeconds;
        std::fprintf(out, "\r%s", Bar(done, total).c_str());
    } else {
        // 9 of 20 s is tenth 4; the next line waits for 10 s.
        int tenth = int(std::floor(std::clamp(done / total, 0.0, 1.0) * 10 + 1e-9));
        if (tenth == lastTenth) return;
        lastTenth = tenth;
        std::fprintf(out, "%s\n", Bar(done, total).c_str());
    }
    std::fflush(out);
}

void ClipProgress::Finish(double done) {
    int tenth = int(std::floor(std::clamp(done / total, 0.0, 1.0) * 10 + 1e-9));
    if (inPlace)
        std::fprintf(out, "\r%s\n", Bar(done, total).c_str());
    else if (tenth != lastTenth)
        std::fprintf(out, "%s\n", Bar(done, total).c_str());
    std::fflush(out);
}

}  // namespace scramble
