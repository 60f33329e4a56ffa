/*
 * Builds the state graph the figures' animators share and installs it on an engine.
 */
#include "player/FigureAnimation.h"

#include <iterator>

namespace scramble {

AnimatorGraph FigureGraph() {
    AnimatorGraph g;
    // In the order of FigureState: a state's index is its pose slot.
    static constexpr const char* kStates[] = {"Idle", "Run", "Jump", "Falling", "Excited"};
    // A state added to the enum without a name here fails to compile. Only the count is checked:
    // two names swapped would still build, and each would show the other's pose.
    static_assert(std::size(kStates) == size_t(FigureState::Count));
    g.states.assign(std::begin(kStates), std::end(kStates));
    g.triggers = {"Jump", "Falling"};
    AnimatorGraph::Condition running{"IsRunning", true};
    AnimatorGraph::Condition standing{"IsRunning", false};
    g.transitions = {
        {"Jump", "Run", running, kJumpSeconds},
        {"Jump", "Idle", standing, kJumpSeconds},
        {"Idle", "Run", running, 0},
        {"Run", "Idle", standing, 0},
    };
    return g;
}

void InstallFigureAnimation(Engine& engine) {
    AnimatorGraphs::Install(engine, FigureGraph());
}

}  // namespace scramble
