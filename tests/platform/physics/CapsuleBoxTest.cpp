#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include "platform/physics/CapsuleBoxAlgorithm.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// A capsule (radius 0.5, 2 tall, upright in its own frame, as a contestant's) against a box of
// margin 0.04, both posed in the world.
struct Case {
    const char* name;
    btTransform capsule;
    btVector3 half;  // the box's half extents
    btTransform box;
    /// Whether the closest points are one pair (not a segment lying along a face).
    bool onePoint;
};

btTransform Pose(btVector3 at, btVector3 axis = {0, 1, 0}, float degrees = 0) {
    return btTransform(btQuaternion(axis.normalized(), degrees * SIMD_PI / 180), at);
}

const Case kCases[] = {
    // Resting on a floor a skin above it: the cap's lowest point over the face.
    {"UprightOnAFloor", Pose({0.3f, 1.01f, -2}), {10, 0.5f, 10}, Pose({0, -0.5f, 0}), true},
    {"UprightOnATurnedFloor",
     Pose({0.3f, 1.03f, -2}),
     {10, 0.5f, 10},
     Pose({0, -0.5f, 0}, {0, 1, 0}, 30),
     true},
    // Beside a wall: the side of the capsule lies along the face.
    {"ParallelToAFace", Pose({0, 1, 0.56f}), {2, 2, 0.05f}, Pose({0, 1, 0}), false},
    {"ParallelToATurnedFace", Pose({1.2f, 1, 0.2f}), {0.4f, 2, 0.4f}, Pose({0, 1, 0}, {0, 1, 0}, 45), false},
    // Walking off an obstacle: the cap over an edge and over a corner of its top.
    {"CapOverAnEdge", Pose({0.75f, 1.7f, 0}), {0.4f, 0.4f, 0.4f}, Pose({0, 0.4f, 0}), true},
    {"CapOverACorner", Pose({0.7f, 1.65f, 0.7f}), {0.4f, 0.4f, 0.4f}, Pose({0, 0.4f, 0}), true},
    {"SideAgainstAVerticalEdge", Pose({0.8f, 1, 0.8f}), {0.4f, 2, 0.4f}, Pose({0, 0, 0}), false},
    // A tilted capsule (a falling see-saw rider) and a box tipped on two axes.
    {"TiltedOverAFace", Pose({0, 1.6f, 0}, {1, 0, 0}, 35), {1, 0.5f, 1}, Pose({0, 0, 0}), true},
    {"OverATippedBox",
     Pose({0.2f, 1.9f, 0.1f}),
     {0.6f, 0.3f, 0.8f},
     Pose({0, 0, 0}, {1, 0.3f, 0.2f}, 25),
     true},
    {"LyingAcrossAnEdge",
     Pose({0, 0.9f, 0.6f}, {0, 0, 1}, 90),
     {1, 0.4f, 0.4f},
     Pose({0, 0, 0}, {1, 0, 0}, 45),
     false},
    // Touching, within the margins (the box's rounded margin against the cap), and well apart.
    {"Touching", Pose({0, 1.5f, 0}), {1, 0.5f, 1}, Pose({0, 0, 0}), true},
    {"WithinTheMargins", Pose({0, 1.47f, 0}), {1, 0.5f, 1}, Pose({0, 0, 0}), true},
    {"FarOffADiagonal", Pose({2.1f, 1, 2.1f}), {1, 1, 1}, Pose({0, 0, 0}), false},
    {"FarAwayOnACourse",
     Pose({140.3f, 2.2f, 180.7f}),
     {0.4f, 0.5f, 0.4f},
     Pose({141.5f, 0.5f, 181.9f}),
     true},
};

struct Gjk {
    bool found;
    btVector3 normal, point;  // on the box, towards the capsule
    btScalar distance;
};

// Bullet's answer, as its convex algorithm asks for it.
Gjk BulletAnswer(const btCapsuleShape& capsule, const Case& c, const btBoxShape& box) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&capsule, &box, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = c.capsule;
    in.m_transformB = c.box;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return {out.m_hasResult, out.m_normalOnBInWorld, out.m_pointInWorld, out.m_distance};
}

class CapsuleBoxTest : public ::testing::TestWithParam<Case> {
protected:
    btCapsuleShape capsule{0.5f, 1.0f};
    std::unique_ptr<btBoxShape> box;
    void SetUp() override {
        box = std::make_unique<btBoxShape>(GetParam().half);
        box->setMargin(0.04f);
    }
};

TEST_P(CapsuleBoxTest, TheClosedFormGivesBulletsClosestPointsAndTheBoundNeverExceedsTheirGap) {
    const Case& c = GetParam();
    Gjk bullet = BulletAnswer(capsule, c, *box);
    ASSERT_TRUE(bullet.found);
    btVector3 normal, point;
    btScalar distance;
    ASSERT_TRUE(CapsuleBoxClosest(capsule, c.capsule, *box, c.box, normal, point, distance));
    EXPECT_NEAR(distance, bullet.distance, 2e-4f);
    EXPECT_NEAR(normal.dot(bullet.normal), 1.0f, 1e-4f);
    if (c.onePoint) {
        EXPECT_LT((point - bullet.point).length(), 2e-3f);
    }
    // The point lies on the box's surface either way: the gap along the normal is the distance.
    EXPECT_NEAR((point - bullet.point).dot(bullet.normal), 0.0f, 2e-3f);
    EXPECT_LE(CapsuleBoxGapBound(capsule, c.capsule, *box, c.box), bullet.distance + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Poses, CapsuleBoxTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(CapsuleBoxClosedForm, LeavesASegmentMeetingTheBoxsCoreToBulletsPenetrationSolver) {
    btCapsuleShape capsule(0.5f, 1.0f);
    btBoxShape box(btVector3(1, 0.5f, 1));
    btVector3 normal, point;
    btScalar distance;
    // Sunk to its middle in a floor, and through a thin wall side to side.
    EXPECT_FALSE(
        CapsuleBoxClosest(capsule, Pose({0, 0.2f, 0}), box, Pose({0, 0, 0}), normal, point, distance));
    EXPECT_FALSE(CapsuleBoxClosest(capsule, Pose({0, 0, 0}, {0, 0, 1}, 90), box,
                                   Pose({0, 0, 0}, {0, 1, 0}, 30), normal, point, distance));
    // Sunk by less than its radius, the segment stays clear of the core: a closed-form answer.
    EXPECT_TRUE(
        CapsuleBoxClosest(capsule, Pose({0, 1.2f, 0}), box, Pose({0, 0, 0}), normal, point, distance));
    EXPECT_NEAR(distance, -0.3f, 1e-5f);
}

TEST(CapsuleBoxClosedForm, PutsTheContactOfASegmentAlongAFaceAtTheMiddleOfTheStretchItLiesAlong) {
    btCapsuleShape capsule(0.5f, 1.0f);
    btVector3 normal, point;
    btScalar distance;
    // A wall taller than the capsule: the segment runs from 0.5 to 1.5 beside it.
    btBoxShape tall(btVector3(2, 2, 0.05f));
    tall.setMargin(0.04f);
    ASSERT_TRUE(
        CapsuleBoxClosest(capsule, Pose({0, 1, 0.56f}), tall, Pose({0, 1, 0}), normal, point, distance));
    EXPECT_NEAR(point.y(), 1.0f, 1e-5f);
    EXPECT_NEAR(point.z(), 0.05f, 1e-5f);
    EXPECT_NEAR(distance, 0.01f, 1e-5f);
    // A wall whose core ends at 1.16: only the stretch below that lies along it.
    btBoxShape low(btVector3(2, 0.6f, 0.05f));
    low.setMargin(0.04f);
    ASSERT_TRUE(
        CapsuleBoxClosest(capsule, Pose({0, 1, 0.56f}), low, Pose({0, 0.6f, 0}), normal, point, distance));
    EXPECT_NEAR(point.y(), (0.5f + 1.16f) / 2, 1e-5f);
}

TEST(CapsuleBoxBound, IsExactForAnUprightCapsuleBesideABoxTurnedAboutTheVertical) {
    btCapsuleShape capsule(0.5f, 1.0f);
    btBoxShape box(btVector3(0.4f, 1, 0.4f));
    // 0.3 out from a side face of a box turned by 30 degrees, and off a vertical edge.
    btTransform boxPose = Pose({0, 0, 0}, {0, 1, 0}, 30);
    btTransform face = Pose(boxPose(btVector3(0.4f + 0.5f + 0.3f, 0, 0)));
    btTransform edge = Pose(boxPose(btVector3(0.4f + 0.6f, 0.5f, 0.4f + 0.8f)));
    EXPECT_NEAR(CapsuleBoxGapBound(capsule, face, box, boxPose), 0.3f, 1e-5f);
    EXPECT_NEAR(CapsuleBoxGapBound(capsule, edge, box, boxPose), 1.0f - 0.5f, 1e-5f);
}

// ---- the algorithm against Bullet's own, call by call ----

// Writes down the points the algorithm hands over that a result can keep (Bullet's manifold keeps
// those within its breaking threshold, a capture those within the reach asked for), and passes
// them on to the manifold.
struct RecordingResult : btManifoldResult {
    std::vector<btScalar>* calls;
    RecordingResult(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                    std::vector<btScalar>* out)
        : btManifoldResult(w0, w1), calls(out) {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override {
        if (depth <= m_manifoldPtr->getContactBreakingThreshold() + m_closestPointDistanceThreshold)
            calls->insert(calls->end(),
                          {normal.x(), normal.y(), normal.z(), point.x(), point.y(), point.z(), depth});
        btManifoldResult::addContactPoint(normal, point, depth);
    }
};

struct Pipeline {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::unique_ptr<CapsuleBoxAlgorithm::CreateFunc> ours;
    btCapsuleShape capsule{0.5f, 1.0f};
    btBoxShape box{btVector3(1, 0.5f, 1)};
    btCollisionObject a, b;
    btCollisionAlgorithm* algorithm = nullptr;

    explicit Pipeline(bool mine) {
        if (mine) {
            ours = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>(
                *static_cast<btConvexConvexAlgorithm::CreateFunc*>(
                    config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)));
            dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, ours.get());
        }
        box.setMargin(0.04f);
        a.setCollisionShape(&capsule);
        b.setCollisionShape(&box);
    }
    ~Pipeline() {
        if (!algorithm) return;
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
    }
    /// One call at the capsule pose: the points handed over, then the manifold's distances.
    std::vector<btScalar> Call(const btTransform& at, btScalar reach) {
        a.setWorldTransform(at);
        btCollisionObjectWrapper w0(nullptr, &capsule, &a, a.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, &box, &b, b.getWorldTransform(), -1, -1);
        if (!algorithm) algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        std::vector<btScalar> calls;
        RecordingResult result(&w0, &w1, &calls);
        result.m_closestPointDistanceThreshold = reach;
        algorithm->processCollision(&w0, &w1, btDispatcherInfo(), &result);
        if (const btPersistentManifold* m = result.getPersistentManifold())
            for (int i = 0; i < m->getNumContacts(); ++i)
                calls.push_back(m->getContactPoint(i).getDistance());
        calls.push_back(
            btScalar(result.getPersistentManifold() ? result.getPersistentManifold()->getNumContacts() : -1));
        return calls;
    }
};

TEST(CapsuleBoxAlgorithmTest, HandsOverBulletsOwnPointsBitForBitWhetherItRunsGjkReusesOrSkips) {
    // Resting, standing still, stepping off, far out at a corner, back, sinking in, and again.
    const btTransform path[] = {Pose({0, 1.51f, 0}),    Pose({0, 1.51f, 0}),      Pose({0, 1.51f, 0}),
                                Pose({0.9f, 1.55f, 0}), Pose({1.6f, 1.8f, 1.6f}), Pose({1.6f, 1.8f, 1.6f}),
                                Pose({0.9f, 1.55f, 0}), Pose({0, 1.2f, 0}),       Pose({0, 0.4f, 0}),
                                Pose({0, 0.4f, 0}),     Pose({0, 1.51f, 0})};
    for (btScalar reach : {btScalar(0), btScalar(0.1f)}) {
        Pipeline bullet(false), ours(true);
        for (size_t i = 0; i < std::size(path); ++i) {
            std::vector<btScalar> want = bullet.Call(path[i], reach), got = ours.Call(path[i], reach);
            ASSERT_EQ(want.size(), got.size()) << "call " << i << " reach " << reach;
            EXPECT_EQ(std::memcmp(want.data(), got.data(), want.size() * sizeof(btScalar)), 0)
                << "call " << i << " reach " << reach;
        }
        auto* algorithm = dynamic_cast<CapsuleBoxAlgorithm*>(ours.algorithm);
        ASSERT_NE(algorithm, nullptr);
        // The four repeated poses came from the last call; the corner came from the bound alone,
        // and so did the two steps off, 0.05 above the top, while no reach was asked for.
        EXPECT_EQ(algorithm->Replayed(), 4);
        EXPECT_EQ(algorithm->Skipped(), reach > 0 ? 1 : 3);
    }
}

}  // namespace
}  // namespace scramble::testing
