#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/CompoundClosest.h"

namespace scramble::testing {
namespace {

btTransform Pose(btVector3 at, btVector3 axis = {0, 1, 0}, float degrees = 0) {
    return btTransform(btQuaternion(axis.normalized(), degrees * SIMD_PI / 180), at);
}

// Every call the result receives, with what a result can read while it is made, bit for bit.
struct Call {
    const btCollisionObject* body0;
    const btCollisionObject* body1;
    const btCollisionObject* manifoldBody0;
    int index0, index1;
    btScalar numbers[7];
    bool operator==(const Call& c) const {
        return body0 == c.body0 && body1 == c.body1 && manifoldBody0 == c.manifoldBody0 &&
               index0 == c.index0 && index1 == c.index1 &&
               std::memcmp(numbers, c.numbers, sizeof numbers) == 0;
    }
};

struct Recorder : btManifoldResult {
    std::vector<Call> calls;
    Recorder(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
        : btManifoldResult(w0, w1) {
        m_closestPointDistanceThreshold = 0.1f;
    }
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        calls.push_back(
            {m_body0Wrap->getCollisionObject(),
             m_body1Wrap->getCollisionObject(),
             m_manifoldPtr ? m_manifoldPtr->getBody0() : nullptr,
             m_index0,
             m_index1,
             {normalOnB.x(), normalOnB.y(), normalOnB.z(), pointOnB.x(), pointOnB.y(), pointOnB.z(), depth}});
    }
};

// A contestant's sensor (a compound holding its capsule a unit up, with a wide margin), a spinning
// obstacle (a compound of a box, a cylinder and a tipped box), a loose cylinder, a compound left
// empty, each in a collision object of its own.
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btCapsuleShape capsule{0.5f, 1.0f};
    btBoxShape box{btVector3(1.5f, 0.25f, 0.6f)};
    btBoxShape post{btVector3(0.2f, 1.0f, 0.2f)};
    btCylinderShape cylinder{btVector3(0.4f, 1.0f, 0.4f)};
    btCompoundShape contestant{false, 1}, rival{false, 1}, obstacle{false, 3}, empty{false, 0};
    btCollisionObject contestantObject, rivalObject, obstacleObject, cylinderObject, emptyObject;
    Scene() {
        for (btCompoundShape* c : {&contestant, &rival}) {
            c->addChildShape(Pose({0, 1, 0}), &capsule);
            c->setMargin(0.08f);
        }
        obstacle.addChildShape(Pose({0, 0.25f, 0}), &box);
        obstacle.addChildShape(Pose({2.5f, 1, 0}), &cylinder);
        obstacle.addChildShape(Pose({-2.2f, 1, 0.3f}, {1, 0, 1}, 20), &post);
        contestantObject.setCollisionShape(&contestant);
        rivalObject.setCollisionShape(&rival);
        obstacleObject.setCollisionShape(&obstacle);
        obstacleObject.setWorldTransform(Pose({10, 0.5f, -4}, {0, 1, 0}, 30));
        cylinderObject.setCollisionShape(&cylinder);
        cylinderObject.setWorldTransform(Pose({-6, 1, 3}));
        emptyObject.setCollisionShape(&empty);
        rivalObject.setWorldTransform(Pose({0.2f, 0, 0.9f}));
    }
};

// Where the contestant is taken, one step after another: onto the obstacle's box, across its top,
// against its cylinder and its tipped post, sunk into the box, away, beside its rival and into it,
// against the loose cylinder, far off, and beside the long side of the box, 0.15 and 0.05 off it.
const btTransform kPath[] = {
    Pose({10, 1.03f, -4}),
    Pose({10, 1.0f, -4}),
    Pose({10.6f, 1.02f, -3.7f}, {0, 1, 0}, 15),
    Pose({11.2f, 1.06f, -3.3f}),
    Pose({12.6f, 0.55f, -5.3f}),
    Pose({12.3f, 0.55f, -5.2f}),
    Pose({8.3f, 0.5f, -2.6f}),
    Pose({8.4f, 0.6f, -3.4f}),
    Pose({10, 0.6f, -4}),
    Pose({10, 0.6f, -4}),
    Pose({14, 3, -4}),
    Pose({0, 0, 0}),
    Pose({0.1f, 0.05f, 0.4f}),
    Pose({0.2f, 0.02f, 0.85f}),
    Pose({-5.05f, 0, 3.1f}),
    Pose({-5.4f, 0.3f, 3}, {1, 0, 0}, 40),
    Pose({60, 0, 60}),
    Pose({10, 1.03f, -4}),
    Pose({10.625f, 0, -2.9175f}),
    Pose({10.575f, 0, -3.0041f}),
};

// As far as the contestants' captured results keep points.
constexpr btScalar kKept = 0.1f;

struct PairCase {
    const char* name;
    btCollisionObject Scene::*first;
    btCollisionObject Scene::*second;
    /// How many steps of the path at least meet the pair.
    size_t meets;
};

const PairCase kPairs[] = {
    {"ContestantThenObstacle", &Scene::contestantObject, &Scene::obstacleObject, 10},
    {"ObstacleThenContestant", &Scene::obstacleObject, &Scene::contestantObject, 10},
    {"ContestantThenRival", &Scene::contestantObject, &Scene::rivalObject, 3},
    {"RivalThenContestant", &Scene::rivalObject, &Scene::contestantObject, 3},
    {"ContestantThenLooseCylinder", &Scene::contestantObject, &Scene::cylinderObject, 2},
    {"LooseCylinderThenContestant", &Scene::cylinderObject, &Scene::contestantObject, 2},
    {"ContestantThenEmptyCompound", &Scene::contestantObject, &Scene::emptyObject, 0},
};

class CompoundClosestTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(CompoundClosestTest, TheWalkHandsTheResultBulletsOwnCallsBitForBitWithItsOwnManifoldOrNone) {
    Scene scene;
    btCollisionObject& a = scene.*GetParam().first;
    btCollisionObject& b = scene.*GetParam().second;
    ASSERT_TRUE(CanWalkCompounds(a.getCollisionShape(), b.getCollisionShape()));
    btDispatcherInfo info;
    btCollisionObjectWrapper w0(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    // The thresholds of the manifolds Bullet makes for the pair, for the walk's own.
    btPersistentManifold* made = scene.dispatcher.getNewManifold(&a, &b);
    btScalar breaking, processing;
    ManifoldThresholds(scene.dispatcher, &a, &b, breaking, processing);
    const btScalar bullets[2] = {made->getContactBreakingThreshold(), made->getContactProcessingThreshold()};
    const btScalar ours[2] = {breaking, processing};
    EXPECT_EQ(std::memcmp(ours, bullets, sizeof ours), 0);
    scene.dispatcher.releaseManifold(made);
    btPersistentManifold scratch;
    scratch.setContactBreakingThreshold(breaking);
    scratch.setContactProcessingThreshold(processing);
    // Bullet's algorithm lasts as the pair does, as it would in the world.
    btCollisionAlgorithm* bullet =
        scene.dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    ASSERT_NE(bullet, nullptr);
    size_t withPoints = 0, dropped = 0, skipped = 0;
    for (size_t i = 0; i < std::size(kPath); ++i) {
        scene.contestantObject.setWorldTransform(kPath[i]);
        Recorder want(&w0, &w1), got(&w0, &w1), gotShared(&w0, &w1), gotKept(&w0, &w1);
        bullet->processCollision(&w0, &w1, info, &want);
        CompoundClosestPoints(scene.dispatcher, &w0, &w1, info, got);
        CompoundClosestPoints(scene.dispatcher, &w0, &w1, info, gotShared, &scratch);
        CompoundClosestPoints(scene.dispatcher, &w0, &w1, info, gotKept, &scratch, kKept);
        for (const Recorder* r : {&got, &gotShared}) {
            ASSERT_EQ(r->calls.size(), want.calls.size()) << "step " << i;
            for (size_t k = 0; k < want.calls.size(); ++k)
                EXPECT_TRUE(r->calls[k] == want.calls[k]) << "step " << i;
        }
        // Told what a result keeps, the walk may leave out points beyond it, and only those.
        std::vector<Call> wantKept, gotKeptCalls;
        for (const Call& c : want.calls)
            if (c.numbers[6] <= kKept) wantKept.push_back(c);
        for (const Call& c : gotKept.calls)
            if (c.numbers[6] <= kKept) gotKeptCalls.push_back(c);
        ASSERT_EQ(gotKeptCalls.size(), wantKept.size()) << "step " << i;
        for (size_t k = 0; k < wantKept.size(); ++k)
            EXPECT_TRUE(gotKeptCalls[k] == wantKept[k]) << "step " << i;
        dropped += want.calls.size() - wantKept.size();
        skipped += want.calls.size() - gotKept.calls.size();
        EXPECT_EQ(scene.dispatcher.getNumManifolds(), 0) << "step " << i;
        withPoints += want.calls.empty() ? 0 : 1;
    }
    bullet->~btCollisionAlgorithm();
    scene.dispatcher.freeCollisionAlgorithm(bullet);
    EXPECT_GE(withPoints, GetParam().meets);
    // Beside the box, 0.15 off it, Bullet gives a point the result drops; the walk does not ask.
    if (GetParam().first == &Scene::obstacleObject || GetParam().second == &Scene::obstacleObject) {
        EXPECT_GE(dropped, 1u);
        EXPECT_EQ(skipped, dropped);
    }
    if (GetParam().meets == 0) {
        EXPECT_EQ(withPoints, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, CompoundClosestTest, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CompoundClosestWalk, LeavesToBulletTreesBoxPairsAndPairsWithoutACompound) {
    Scene scene;
    btCompoundShape withTree(true, 1);
    withTree.addChildShape(Pose({0, 0, 0}), &scene.box);
    btCompoundShape ofBoxes(false, 1);
    ofBoxes.addChildShape(Pose({0, 0, 0}), &scene.box);
    btSphereShape sphere(0.5f);
    btCompoundShape ofSpheres(false, 1);
    ofSpheres.addChildShape(Pose({0, 0, 0}), &sphere);
    EXPECT_TRUE(CanWalkCompounds(&scene.contestant, &scene.box));
    EXPECT_TRUE(CanWalkCompounds(&ofBoxes, &scene.capsule));
    EXPECT_FALSE(CanWalkCompounds(&scene.capsule, &scene.box));
    EXPECT_FALSE(CanWalkCompounds(&scene.contestant, &withTree));
    EXPECT_FALSE(CanWalkCompounds(&ofBoxes, &scene.box));
    EXPECT_FALSE(CanWalkCompounds(&ofSpheres, &sphere));
}

}  // namespace
}  // namespace scramble::testing
