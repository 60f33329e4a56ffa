// The singleton bases, the template copies they make and the start-up order.
#include <gtest/gtest.h>

#include "shell/BaseStaticPanel.h"
#include "shell/MonoManager.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

// Counts the calls to Create, so a test can tell making the manager from running its Create.
class TestManager : public MonoManager<TestManager> {
public:
    int creates = 0;
    void Create() override { ++creates; }
};

class TestPanel : public BaseStaticPanel<TestPanel> {
public:
    int closes = 0;
    void Close() override {
        ++closes;
        // Hides the panel; without this call the override would only count, and IsActive would
        // stay true after a close.
        BaseStaticPanel<TestPanel>::Close();
    }
};

// Its template lists Filler ahead of it, so the first component of the root is not the manager.
class NotFirstManager : public MonoManager<NotFirstManager> {};
class Filler : public Component {};

class ManagerFrameworkTest : public testing::EngineFixture {
protected:
    // The templates are written while the configuration is being made, so they are on disk before
    // an engine that uses the folder can exist.
    EngineConfig MakeConfig() override {
        EngineConfig c;
        c.assetsDir = dir.Path();
        testing::WriteFile(dir.Path(), "Managers/TestManager.json",
                           R"({"components": [{"type": "TestManager"}]})");
        testing::WriteFile(dir.Path(), "Panels/TestPanel.json",
                           R"({"components": [{"type": "TestPanel"}, {"type": "Canvas"}]})");
        testing::WriteFile(dir.Path(), "Managers/NotFirstManager.json",
                           R"({"components": [{"type": "Filler"}, {"type": "NotFirstManager"}]})");
        return c;
    }
    void SetUp() override {
        EngineFixture::SetUp();
        auto& r = ComponentRegistry::Get();
        // The names have to equal the "type" values in the templates above, and they must be
        // registered before the first Instance call loads one.
        r.Register<TestManager>("TestManager");
        r.Register<TestPanel>("TestPanel");
        r.Register<NotFirstManager>("NotFirstManager");
        r.Register<Filler>("Filler");
        r.Register<Canvas>("Canvas");
    }
    testing::TempDir dir;
};

TEST_F(ManagerFrameworkTest, TwoAccessesMakeOneObjectNamedAsTheClass) {
    size_t before = scene().ObjectCount();
    TestManager* a = TestManager::Instance();
    TestManager* b = TestManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(scene().ObjectCount(), before + 1);
    EXPECT_EQ(a->Object().name, "TestManager");
}

TEST_F(ManagerFrameworkTest, ADestroyedManagerIsMadeAgainOnTheNextAccess) {
    TestManager* first = TestManager::Instance();
    scene().Destroy(first->Object());
    // The lookup is checked after a frame has run, when the destroyed object no longer counts as
    // existing.
    Frame();
    EXPECT_EQ(TestManager::Existing(), nullptr);
    TestManager* second = TestManager::Instance();
    ASSERT_NE(second, nullptr);
    // Making the object again does not run Create; code that needs it has to call it after
    // Instance.
    EXPECT_EQ(second->creates, 0);
    EXPECT_TRUE(second->Object().ActiveInHierarchy());
}

TEST_F(ManagerFrameworkTest, AManagerWhoseRootStartsWithAnotherComponentIsAbsent) {
    // Instance accepts the manager only as the first component of the template's root, and
    // otherwise returns null, so callers must be ready for that.
    EXPECT_EQ(NotFirstManager::Instance(), nullptr);
}

TEST_F(ManagerFrameworkTest, FirstAccessOfAPanelReturnsItHidden) {
    TestPanel* panel = TestPanel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsActive());
    panel->Open();
    EXPECT_TRUE(panel->IsActive());
    EXPECT_EQ(TestPanel::Instance(), panel);
}

TEST_F(ManagerFrameworkTest, CloseWithDelayRunsThePanelsOwnClose) {
    TestPanel* panel = TestPanel::Instance();
    panel->Open();
    panel->CloseWithDelay(0.5f);
    // The steps bracket the 0.5 s delay: the panel is still open at 0.4 s and closed at 0.4 + 0.2
    // = 0.6 s.
    Simulate(0.4f);
    EXPECT_TRUE(panel->IsActive());
    Simulate(0.2f);
    EXPECT_FALSE(panel->IsActive());
    // The count of 1 shows that the delayed close went through the override, and did so once.
    EXPECT_EQ(panel->closes, 1);
}

TEST_F(ManagerFrameworkTest, CancelAllDropsAPendingDelayedClose) {
    TestPanel* panel = TestPanel::Instance();
    panel->Open();
    panel->CloseWithDelay(0.5f);
    // The pending close is held by the engine's tweens, so cancelling them all drops it too. The
    // full second that follows runs well past its 0.5 s.
    engine->GetTweens().CancelAll();
    Simulate(1);
    EXPECT_TRUE(panel->IsActive());
    EXPECT_EQ(panel->closes, 0);
}

}  // namespace
}  // namespace scramble
