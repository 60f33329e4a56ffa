#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/StepWorld.h"

namespace scramble::testing {
namespace {

btTransform At(btVector3 p, float degrees = 0) {
    return btTransform(btQuaternion(btVector3(0, 1, 0), degrees * SIMD_PI / 180), p);
}

// One world of the twins: Bullet's own, or ours. Both are built alike, object for object, so their
// broadphase proxies get the same ids.
struct Twin {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    StepWorld* ours = nullptr;
    btBoxShape floorShape{btVector3(20, 0.5f, 20)};
    btBoxShape zoneShape{btVector3(1, 1, 1)};
    btCapsuleShape capsule{0.5f, 1};
    btSphereShape ball{0.4f};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btCollisionObject>> zones;
    std::vector<std::unique_ptr<btRigidBody>> bodies;  // three platforms, a contestant, two balls

    explicit Twin(bool step) {
        if (step) {
            auto w = std::make_unique<StepWorld>(&dispatcher, &broadphase, &solver, &config);
            ours = w.get();
            world = std::move(w);
        } else {
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        }
        world->setForceUpdateAllAabbs(false);
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(At({0, -0.5f, 0}));
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world->addCollisionObject(&floor);
        floor.setActivationState(ISLAND_SLEEPING);
        for (int i = 0; i < 6; ++i) AddZone(At({float(i * 3 - 8), 1, 2}));
        for (int i = 0; i < 6; ++i) {
            bool loose = i >= 4;
            btRigidBody::btRigidBodyConstructionInfo info(
                loose ? 1 : 0, nullptr, loose ? (btCollisionShape*)&ball : (btCollisionShape*)&capsule);
            info.m_startWorldTransform = At({float(i * 2 - 5), loose ? 3.0f : 1.0f, -1});
            if (loose) ball.calculateLocalInertia(1, info.m_localInertia);
            auto b = std::make_unique<btRigidBody>(info);
            if (!loose) {
                b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                b->setActivationState(DISABLE_DEACTIVATION);
            }
            world->addRigidBody(b.get());
            bodies.push_back(std::move(b));
        }
    }
    void AddZone(const btTransform& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&zoneShape);
        o->setWorldTransform(at);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->setActivationState(DISABLE_DEACTIVATION);
        world->addCollisionObject(o.get());
        zones.push_back(std::move(o));
    }
    void Refresh(btCollisionObject* o) {
        if (ours)
            ours->UpdateAabb(o);
        else
            world->updateSingleAabb(o);
    }

    /// Everything of the broadphase and the narrowphase whose order the step can change.
    std::vector<float> State() const {
        std::vector<float> s;
        for (btDbvtProxy* root : broadphase.m_stageRoots) {
            for (btDbvtProxy* p = root; p; p = p->links[1]) s.push_back(float(p->m_uniqueId));
            s.push_back(-1);
        }
        s.push_back(float(broadphase.m_updates_call));
        s.push_back(float(broadphase.m_updates_done));
        const btBroadphasePairArray& pairs =
            const_cast<btDbvtBroadphase&>(broadphase).getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            s.push_back(float(pairs[i].m_pProxy0->m_uniqueId));
            s.push_back(float(pairs[i].m_pProxy1->m_uniqueId));
        }
        s.push_back(-2);
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m =
                const_cast<btCollisionDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
            s.push_back(float(m->getBody0()->getBroadphaseHandle()->m_uniqueId));
            s.push_back(float(m->getNumContacts()));
        }
        for (const auto& b : bodies) {
            const btTransform& t = b->getWorldTransform();
            for (int r = 0; r < 3; ++r) s.push_back(t.getOrigin()[r]);
            for (int r = 0; r < 3; ++r) s.push_back(t.getBasis()[r][0]);
        }
        return s;
    }
};

TEST(StepWorldTest, LeavesTheBroadphaseTheNarrowphaseAndTheBodiesAsBulletsOwnRefreshesWould) {
    Twin bullet(false), ours(true);
    for (int step = 0; step < 90; ++step) {
        for (Twin* t : {&bullet, &ours}) {
            // Platform 0 moves all along, 1 now and then, 2 never; the contestant (3) moves and is
            // refreshed before the step as a mover does, and stands still from step 40 on.
            t->bodies[0]->setWorldTransform(At({-5, 1 + 0.02f * float(step), -1}, float(step)));
            if (step % 17 == 0) t->bodies[1]->setWorldTransform(At({-3, 1, -1 + 0.3f * float(step / 17)}));
            if (step < 40) {
                t->bodies[3]->setWorldTransform(At({-6 + 0.15f * float(step), 1, 1.5f}));
                t->Refresh(t->bodies[3].get());
            }
            // A zone moves once; one leaves and another comes in its place.
            if (step == 25) {
                t->zones[2]->setWorldTransform(At({-2, 1.5f, 2.5f}));
                t->Refresh(t->zones[2].get());
            }
            // The sleeping floor is refreshed once (as a collider moved from outside is), settles
            // into the broadphase's fixed set, and is refreshed every step once all boxes are.
            if (step == 10) t->Refresh(&t->floor);
            if (step == 60) t->world->setForceUpdateAllAabbs(true);
            if (step == 50) {
                t->world->removeCollisionObject(t->zones[1].get());
                t->AddZone(At({4, 1, -1}));
            }
            t->world->stepSimulation(1.0f / 60, 0);
        }
        std::vector<float> want = bullet.State(), got = ours.State();
        ASSERT_EQ(want.size(), got.size()) << "step " << step;
        ASSERT_EQ(std::memcmp(want.data(), got.data(), want.size() * sizeof(float)), 0) << "step " << step;
    }
    // Most refreshes of the still zones, platform and contestant were answered without a box.
    EXPECT_GT(ours.ours->Restaged(), 90 * 5);
}

}  // namespace
}  // namespace scramble::testing
