/*
 * Checks the progress bar of a clip export twice over: as bare text for a given time, and as the
 * output a terminal or a file receives. `Written` drives one bar through pairs of clip seconds and
 * wall-clock seconds, finishes it and returns what was written, so no test has to wait on a real
 * clock.
 */
#include "app/ClipProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace scramble::testing {
namespace {

TEST(ClipProgress, TheBarFillsACellOnlyOnceItIsWholeAndShowsTheSecondsDone) {
    struct Row {
        double done, total;
        int width;
        const char* bar;
    };
    // Cells and percent round down, but the seconds round to one decimal: 19.99 of 20 fills 9 of
    // 10 cells at 99% and still prints 20.0.
    const Row rows[] = {
        {0, 20, 10, "[..........]   0% 0.0/20.0 s"},
        {9, 20, 10, "[####......]  45% 9.0/20.0 s"},
        {19.99, 20, 10, "[#########.]  99% 20.0/20.0 s"},
        {20, 20, 10, "[##########] 100% 20.0/20.0 s"},
        // A source that runs past the span, or a clock that runs back, stays within the bar.
        {25, 20, 4, "[####] 100% 20.0/20.0 s"},
        {-1, 20, 4, "[....]   0% -1.0/20.0 s"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClipProgress::Bar(row.done, row.total, row.width), row.bar) << row.done;
}

// What the bar writes to a file, read back.
std::string Written(bool inPlace, const std::vector<std::pair<double, double>>& shows, double end = 10) {
    std::FILE* file = std::tmpfile();
    ClipProgress progress(file, inPlace, 10);
    for (auto [done, wall] : shows) progress.Show(done, wall);
    progress.Finish(end);
    // A stream just written to must be repositioned before it can be read.
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += char(c);
    std::fclose(file);
    return text;
}

TEST(ClipProgress, ATerminalGetsOneLineRedrawnAtMostEveryTenthOfASecondAndAFileALinePerTenth) {
    // The show at 0.05 comes too soon after the one at 0, and 0.25 too soon after 0.2. Two draws
    // remain, and `Finish` adds the third and the only newline.
    std::string terminal = Written(true, {{0, 0}, {0.5, 0.05}, {1, 0.2}, {1.5, 0.25}});
    EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\r'), 3) << terminal;
    EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 1) << terminal;
    EXPECT_NE(terminal.find("\r[##..................]  10% 1.0/10.0 s"), std::string::npos) << terminal;

    // Steps follow the clip's progress here: 5% and 15% add no line, and reaching the end through
    // both `Show` and `Finish` writes 100% once.
    std::string log = Written(false, {{0, 0}, {0.5, 0.05}, {1, 0.2}, {1.5, 0.25}, {10, 1}});
    EXPECT_EQ(log,
              "[....................]   0% 0.0/10.0 s\n"
              "[##..................]  10% 1.0/10.0 s\n"
              "[####################] 100% 10.0/10.0 s\n");
    // A game that ends inside the span leaves the bar where the clip ended.
    EXPECT_EQ(Written(false, {{0, 0}, {3.5, 1}}, 3.5),
              "[....................]   0% 0.0/10.0 s\n"
              "[#######.............]  35% 3.5/10.0 s\n");
    std::string cut = Written(true, {{0, 0}, {3.5, 1}}, 3.5);
    EXPECT_EQ(cut.substr(cut.rfind('\r')), "\r[#######.............]  35% 3.5/10.0 s\n");
}

}  // namespace
}  // namespace scramble::testing
