#pragma once
// A checkpoint volume: contestants entering it respawn here after a fall. Its world position is the
// respawn centre, its world scale in x and z the size of the respawn area.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class PlayerObject;
class EnemyObject;

class CheckpointObject : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    /// Respawns the player here.
    void Respawn(PlayerObject& player);
    /// Respawns a bot here.
    void Respawn(EnemyObject& bot);
    /// A random point of the area at height 1 (x within +-scale.x/2, z within +-scale.z/2).
    Vec3 RandomSpawnPoint();
};

}  // namespace scramble
