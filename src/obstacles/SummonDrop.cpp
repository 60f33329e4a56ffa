#include "obstacles/SummonDrop.h"

#include "bots/EnemyObject.h"
#include "obstacles/Contestants.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "shell/Technical.h"

namespace scramble {

SceneObject* SummonDrop::AtRandomBot(const TemplateRef& what, Transform& summoner, float height) {
    if (!what.IsSet()) return nullptr;
    Engine& engine = Engine::Current();
    SceneObject& copy = engine.Templates().Instantiate(what, &summoner);
    auto* roster = Contestants::Roster();
    if (!roster || roster->empty()) return &copy;
    // The whole roster, whatever each bot's state in the stage: one that has reached the goal or
    // dropped out still draws the drop to where it was last.
    const Ref<EnemyObject>& bot = Technical::RandomIndex(*roster);
    if (bot) copy.transform.SetPosition(bot->GetTransform().Position() + Vec3::Up() * height);
    return &copy;
}

float SummonDrop::NextDelay() {
    return Engine::Current().GetRandom().Range(2.5f, 4.5f);
}

}  // namespace scramble
