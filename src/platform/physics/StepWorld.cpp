#include "platform/physics/StepWorld.h"

#include <cstring>

#include "platform/physics/BulletMath.h"

namespace scramble {

StepWorld::StepWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), dbvt(broadphase) {}

void StepWorld::UpdateAabb(btCollisionObject* object) {
    updateSingleAabb(object);
    int index = object->getWorldArrayIndex();
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (index < 0 || !proxy) return;
    if (stamps.size() <= size_t(index)) stamps.resize(size_t(m_collisionObjects.size()));
    Stamp& s = stamps[size_t(index)];
    s.proxyId = -1;
    // A dynamic body's box also spans its interpolated pose; a kinematic object whose box was too
    // large for the broadphase was switched off instead of boxed.
    if (!object->isStaticOrKinematicObject()) return;
    if (!object->isStaticObject() && object->getActivationState() == DISABLE_SIMULATION) return;
    s.proxyId = proxy->m_uniqueId;
    s.shape = object->getCollisionShape();
    CopyPose(object->getWorldTransform(), s.pose);
    s.aabbMin = proxy->m_aabbMin;
    s.aabbMax = proxy->m_aabbMax;
}

bool StepWorld::Unchanged(int index, const btCollisionObject* object) const {
    if (size_t(index) >= stamps.size()) return false;
    const Stamp& s = stamps[size_t(index)];
    const auto* proxy = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle());
    if (!proxy || s.proxyId != proxy->m_uniqueId || s.shape != object->getCollisionShape() ||
        !object->isStaticOrKinematicObject() || proxy->stage == btDbvtBroadphase::STAGECOUNT)
        return false;
    btScalar pose[12];
    CopyPose(object->getWorldTransform(), pose);
    return std::memcmp(pose, s.pose, sizeof pose) == 0 &&
           std::memcmp(&proxy->m_aabbMin, &s.aabbMin, sizeof(btScalar) * 3) == 0 &&
           std::memcmp(&proxy->m_aabbMax, &s.aabbMax, sizeof(btScalar) * 3) == 0;
}

void StepWorld::Restage(btDbvtProxy* proxy) {
    // What setAabb does with a box its proxy already has, in the dynamic set: the box is inside the
    // leaf's (the last setAabb made it so), so the tree stays and no pairs are looked for.
    ++dbvt->m_updates_call;
    btDbvtProxy*& from = dbvt->m_stageRoots[proxy->stage];
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    proxy->stage = dbvt->m_stageCurrent;
    btDbvtProxy*& to = dbvt->m_stageRoots[dbvt->m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
    ++restaged;
}

void StepWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
        if (Unchanged(i, object))
            Restage(static_cast<btDbvtProxy*>(object->getBroadphaseHandle()));
        else
            UpdateAabb(object);
    }
}

}  // namespace scramble
