// scramble: the game. A window where there is a display; --headless plays without one.
#include <cstdio>
#include <iostream>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
    using namespace scramble;
    auto parsed = ParseAppOptions(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "scramble: %s\n", parsed.Message().c_str());
        return 2;
    }
    AppOptions options = parsed.Value();
    if (options.help) {
        std::cout << AppUsage();
        return 0;
    }
    GameApp app(options);
    if (auto booted = app.Boot(); !booted) {
        std::fprintf(stderr, "scramble: content cannot be loaded: %s\n", booted.Message().c_str());
        return 3;
    }
    HeadlessRunner runner(app);
    return runner.Run();
}
