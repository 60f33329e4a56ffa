#pragma once
// The roster of bots: created while the joining screen fills the field, placed at every stage start,
// released when a stage begins, chosen at random to carry on between rounds, destroyed at a game's end.
#include <vector>

#include "bots/EnemyObject.h"
#include "platform/scene/Template.h"
#include "shell/MonoManager.h"

namespace scramble {

class EnemyObject;

class EnemyManager : public MonoManager<EnemyManager> {
public:
    /// Every bot is a copy of this.
    TemplateRef enemyTemplate;
    /// The roster, in creation order.
    std::vector<Ref<EnemyObject>> enemyList;

    void CreateEnemies(int count);
    void DestroyEnemies();
    void RespawnEnemies();
    void UpdateMoveEnemies();
    void SelectEnemiesNext();

    static void Register(ComponentRegistry& registry);

private:
    /// The kind of the stage the bots were last placed on, for the choice after it is gone.
    bool lastStageWasElimination = false;
};

}  // namespace scramble
