#pragma once
// The animation of the round cartoon figures: the states every costume body's Animator moves
// between, in the order of their pose slots, and how it moves on its own. "Idle" and "Run" follow
// the "IsRunning" bool while neither jumping nor falling; the "Jump" trigger holds the jump for
// kJumpSeconds, then runs or idles again; "Falling" (trigger or Play) holds until something else
// is played; "Excited" is played only.
#include "platform/anim/AnimatorGraph.h"

namespace scramble {

/// A figure's states; each indexes its pose weight (Animator::PoseWeight).
enum class FigureState { Idle, Run, Jump, Falling, Excited, Count };

/// Seconds the jump pose holds before running or idling again.
inline constexpr float kJumpSeconds = 0.6f;

AnimatorGraph FigureGraph();
/// Makes every Animator of `engine` play the figure graph; the boot, and each test that builds an
/// engine of its own with figures in it, call it.
void InstallFigureAnimation(Engine& engine);

}  // namespace scramble
