/*
 * Once the stage has started, counts down by frame time and asks SummonDrop for a bomb at each
 * expiry.
 */
#include "obstacles/BombSummoner.h"

#include "obstacles/Contestants.h"
#include "obstacles/SummonDrop.h"
#include "platform/scene/Engine.h"

namespace scramble {

void BombSummoner::Update() {
    if (!Contestants::HasStarted()) return;
    timer -= GetEngine().GetTime().deltaTime;
    if (timer > 0) return;
    SummonDrop::AtRandomBot(bombTemplate, GetTransform(), kDropHeight);
    // Set afresh, not added to, so one long frame brings one bomb at most.
    timer = SummonDrop::NextDelay();
}

void BombSummoner::Register(ComponentRegistry& r) {
    r.Register<BombSummoner>("BombSummoner").Field("bombTemplate", &BombSummoner::bombTemplate);
}

}  // namespace scramble
