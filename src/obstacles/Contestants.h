#pragma once
// What every obstacle asks about whoever touches it: is it a contestant (the avatar, tagged "Player",
// or a bot, tagged "Enemy"), where is its rigid body, and where is a random point of an area node. Also
// the two managers the obstacles read, reached without creating anything when the game has none.
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"

namespace scramble {

class EnemyObject;
class Rigidbody;
class SceneObject;
class Transform;

class Contestants {
public:
    /// Tagged "Player".
    static bool IsPlayer(const SceneObject& object);
    /// Tagged "Enemy".
    static bool IsEnemy(const SceneObject& object);
    /// Tagged "Player" or "Enemy".
    static bool IsContestant(const SceneObject& object);

    /// The contestant's own rigid body, through its PlayerObject (tested first) or its EnemyObject;
    /// nullptr for anything else.
    static Rigidbody* BodyOf(SceneObject& object);

    /// The area's world position plus (dx, 0, dz): dx drawn from -fraction x (world scale x) to
    /// +fraction x (world scale x) first, then dz likewise from the world scale z, both ends included.
    static Vec3 RandomPointOf(const Transform& area, float fraction);

    /// The bot roster, or nullptr when the game has no bot manager.
    static std::vector<Ref<EnemyObject>>* Roster();
    /// The stage manager's hasStarted; false when there is no stage manager.
    static bool HasStarted();
};

}  // namespace scramble
