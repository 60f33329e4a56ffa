#pragma once
// Bullet's discrete dynamics world, minus the bounding-box refreshes that set a box already set.
//
// Every step Bullet refreshes the bounding box of each active object: the contestants (which their
// movers have just refreshed after their last move), the kinematic bodies and every trigger, most of
// which stand still. For a static or kinematic object (whose box depends on its pose and shape only)
// whose pose and shape are those of its last refresh, and whose broadphase box is still that
// refresh's, the broadphase is handed the same box again: Bullet's btDbvtBroadphase::setAabb then
// changes nothing but the proxy's place in its stage lists (it goes to the head of the current
// stage's list) and its count of update calls. StepWorld does exactly that instead. An object in the
// broadphase's fixed set, which setAabb would move back into the dynamic set, is refreshed as
// Bullet does.
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace scramble {

class StepWorld : public btDiscreteDynamicsWorld {
public:
    /// [Limit: the broadphase is a btDbvtBroadphase]
    StepWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config);

    /// updateSingleAabb, remembering the pose and shape it was asked for.
    void UpdateAabb(btCollisionObject* object);
    void updateAabbs() override;

    /// How many refreshes were answered by moving the proxy in its stage list (for tests).
    long Restaged() const { return restaged; }

private:
    // An object's last refresh, by its place in the world's object list; a proxy id is never
    // given twice, so a stamp left by an object that has gone matches nothing.
    struct Stamp {
        int proxyId = -1;
        const btCollisionShape* shape = nullptr;
        btScalar pose[12];
        btVector3 aabbMin, aabbMax;
    };
    bool Unchanged(int index, const btCollisionObject* object) const;
    void Restage(btDbvtProxy* proxy);

    btDbvtBroadphase* dbvt;
    std::vector<Stamp> stamps;
    long restaged = 0;
};

}  // namespace scramble
