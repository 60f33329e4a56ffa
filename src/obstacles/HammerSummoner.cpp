/*
 * Counts down in Update while the stage runs and drops one hammer whenever the timer reaches zero.
 */
#include "obstacles/HammerSummoner.h"

#include "obstacles/Contestants.h"
#include "obstacles/SummonDrop.h"
#include "platform/scene/Engine.h"

namespace scramble {

void HammerSummoner::Update() {
    if (!Contestants::HasStarted()) return;
    timer -= GetEngine().GetTime().deltaTime;
    if (timer > 0) return;
    SummonDrop::AtRandomBot(hammerTemplate, GetTransform(), kDropHeight);
    // Overwritten, not added to, so overshot time is dropped and a long frame still yields one
    // hammer.
    timer = SummonDrop::NextDelay();
}

void HammerSummoner::Register(ComponentRegistry& r) {
    r.Register<HammerSummoner>("HammerSummoner").Field("hammerTemplate", &HammerSummoner::hammerTemplate);
}

}  // namespace scramble
