/*
 * Checks that JSON templates load, nest and turn into scene objects, and that bad ones are refused
 * with a precise message. Each test writes its files into a temporary directory that serves as the
 * engine's assets folder, then loads or instantiates them by path without the extension. Gadget
 * has a field of each kind under test, and the fixture registers it under the names the JSON uses,
 * so registration has to come before any load. The refusal cases share one parameterized test that
 * also checks that the scene gains no objects.
 */
#include "platform/scene/Template.h"

#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

enum class Mode { Calm, Wild };

class Gadget : public Component {
public:
    int count = 0;
    float speed = 1;
    bool isOn = false;
    std::string label;
    Vec3 offset;
    Color tint;
    Mode mode = Mode::Calm;
    std::vector<int> numbers;
    std::map<int, std::vector<TemplateRef>> pools;
    Ref<SceneObject> target;
    Ref<Gadget> buddy;
    bool buddyKnownInAwake = false;
    // Shared by all Gadgets and kept from one test to the next, which is why SetUp puts it back to
    // 0.
    static int awakeCount;
    void Awake() override {
        ++awakeCount;
        buddyKnownInAwake = buddy.Get() != nullptr || !buddy;
    }
};
int Gadget::awakeCount = 0;

class Marker : public Component {};

}  // namespace

// A specialization must be declared in a namespace that encloses its primary template, so the
// unnamed namespace is closed before this one and reopened after it.
template <>
struct EnumNames<Mode> {
    // These are the strings a template writes for the field. The refusal of an unknown value lists
    // them in this order, and the BadEnum row expects "Calm, Wild".
    static constexpr std::pair<Mode, const char*> values[] = {{Mode::Calm, "Calm"}, {Mode::Wild, "Wild"}};
};

namespace {

using testing::PrintTo;  // a failing case prints as its row's name

class TemplateTest : public testing::EngineFixture {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig c;
        c.assetsDir = dir.Path();
        return c;
    }
    void SetUp() override {
        EngineFixture::SetUp();
        auto& r = ComponentRegistry::Get();
        // The strings are the contract with the JSON: the type name selects the component, and
        // each field name is a key inside its entry. A key that is not registered here makes the
        // load fail, as the UnknownField row shows.
        r.Register<Gadget>("Gadget")
            .Field("count", &Gadget::count)
            .Field("speed", &Gadget::speed)
            .Field("isOn", &Gadget::isOn)
            .Field("label", &Gadget::label)
            .Field("offset", &Gadget::offset)
            .Field("tint", &Gadget::tint)
            .Field("mode", &Gadget::mode)
            .Field("numbers", &Gadget::numbers)
            .Field("pools", &Gadget::pools)
            .Field("target", &Gadget::target)
            .Field("buddy", &Gadget::buddy);
        r.Register<Marker>("Marker");
        Gadget::awakeCount = 0;
    }
    // Takes the same path that Load takes, so "Things/Leaf" becomes Things/Leaf.json under the
    // assets directory.
    void Write(const std::string& path, const std::string& json) {
        testing::WriteFile(dir.Path(), path + ".json", json);
    }
    Expected<const Template*> Load(const std::string& path) { return engine->Templates().Load(path); }

    testing::TempDir dir;
};

TEST_F(TemplateTest, CopyFillsEveryKindOfFieldAndResolvesReferences) {
    // Written first because Box lists it in "pools", and a template reference that does not load
    // makes the template holding it fail too.
    Write("Things/Leaf", R"({"components": [{"type": "Marker"}]})");
    // Reference paths start at the object that carries the component, so "Lid/Knob" is a
    // grandchild of the box. "buddy" also names an object, but its field takes the Gadget found on
    // that object. The keys of "pools" are strings, as JSON demands, and become the ints 1 and 3.
    Write("Things/Box", R"({
        "name": "Box", "tag": "Enemy", "layer": "Select", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "Gadget", "count": 3, "speed": 2.5, "isOn": true, "label": "hi",
                        "offset": [1, 0, -1], "tint": "#ff8000", "mode": "Wild", "numbers": [4, 5],
                        "pools": {"1": ["Things/Leaf"], "3": []},
                        "target": "Lid/Knob", "buddy": "Lid"}],
        "children": [{"name": "Lid", "components": [{"type": "Gadget"}],
                      "children": [{"name": "Knob"}]}]})");
    auto made = engine->Templates().Instantiate("Things/Box");
    ASSERT_TRUE(made.Ok()) << made.Message();
    SceneObject& box = *made.Value();
    auto* g = box.GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 3);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_TRUE(g->isOn);
    EXPECT_EQ(g->label, "hi");
    EXPECT_EQ(g->offset, Vec3(1, 0, -1));
    // The green byte of #ff8000 is hex 80, which is 128, so the channel is 128/255, about 0.502.
    EXPECT_FLOAT_EQ(g->tint.g, 128.0f / 255.0f);
    EXPECT_EQ(g->mode, Mode::Wild);
    EXPECT_EQ(g->numbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(g->pools.at(1).at(0).path, "Things/Leaf");
    EXPECT_EQ(g->target.Get(), &box.transform.Find("Lid/Knob")->Object());
    EXPECT_EQ(g->buddy.Get(), box.transform.Find("Lid")->Object().GetComponent<Gadget>());
    EXPECT_EQ(box.tag, "Enemy");
    EXPECT_EQ(scene().LayerName(box.layer), "Select");
    EXPECT_NEAR(box.transform.EulerAngles().y, 90, 1e-3);
    // Creation steps ran while copying, with references already filled.
    EXPECT_EQ(Gadget::awakeCount, 2);
    EXPECT_TRUE(g->buddyKnownInAwake);
}

TEST_F(TemplateTest, NestedPrefabCopiesWithOverridesAndExtraComponents) {
    Write("Parts/Wheel",
          R"({"components": [{"type": "Gadget", "speed": 1}], "children": [{"name": "Hub"}]})");
    // The "set" block is keyed by component type and changes this one copy. Its target "Back" is a
    // sibling of Front, so a path given in an override is resolved from the Cart's root, not from
    // the nested copy.
    Write("Cart", R"({"children": [
        {"prefab": "Parts/Wheel", "name": "Front", "position": [0, 0, 2], "set": {"Gadget": {"speed": 7, "target": "Back"}}},
        {"prefab": "Parts/Wheel", "name": "Back", "components": [{"type": "Marker"}]}]})");
    auto made = engine->Templates().Instantiate("Cart");
    ASSERT_TRUE(made.Ok()) << made.Message();
    auto* front = made.Value()->transform.Find("Front");
    auto* back = made.Value()->transform.Find("Back");
    ASSERT_TRUE(front && back);
    EXPECT_FLOAT_EQ(front->Object().GetComponent<Gadget>()->speed, 7);
    EXPECT_EQ(front->Object().GetComponent<Gadget>()->target.Get(), &back->Object());
    // Back still has the prefab's own speed: the 7 set on Front must not leak into the shared
    // template or its other copies.
    EXPECT_FLOAT_EQ(back->Object().GetComponent<Gadget>()->speed, 1);
    EXPECT_NE(back->Object().GetComponent<Marker>(), nullptr);
    EXPECT_NE(front->Find("Hub"), nullptr);
    EXPECT_EQ(front->LocalPosition(), Vec3(0, 0, 2));
}

TEST_F(TemplateTest, ManyNestedCopiesUnderOneParentKeepTheirPaths) {
    // Each copy grows the node list while its parent's path is in use: a course with dozens of
    // obstacle copies under one folder node must still name and resolve every one of them.
    Write("Parts/Post", R"({"children": [{"name": "Cap"}, {"name": "Base"}]})");
    // Builds 40 entries, Post0 to Post39, with a comma before each one but the first.
    std::string children;
    for (int i = 0; i < 40; ++i)
        children += std::string(i ? "," : "") + R"({"prefab": "Parts/Post", "name": "Post)" +
                    std::to_string(i) + "\"}";
    Write(
        "Row",
        R"({"children": [{"name": "A long folder name that does not fit a short string", "children": [)" +
            children +
            R"(]}], "components": [{"type": "Gadget", "target": "A long folder name that does not fit a short string/Post39/Cap"}]})");
    auto made = engine->Templates().Instantiate("Row");
    ASSERT_TRUE(made.Ok()) << made.Message();
    auto* folder = made.Value()->transform.Find("A long folder name that does not fit a short string");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->ChildCount(), 40);
    for (int i = 0; i < 40; ++i) EXPECT_NE(folder->Find("Post" + std::to_string(i) + "/Base"), nullptr) << i;
    // Post39 is the last copy added, so its path is resolved after the list has grown the most.
    EXPECT_EQ(made.Value()->GetComponent<Gadget>()->target.Get(), &folder->Find("Post39/Cap")->Object());
}

struct BadCase {
    const char* name;
    const char* json;
    const char* expected;  // part of the one message
};

// Runs the refusal test once per BadCase row, with the same files and registry as the plain tests.
class TemplateRefusal : public TemplateTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TemplateRefusal, NamesTheFileTheObjectAndTheField) {
    Write("Bad", GetParam().json);
    // Counted before either attempt, so an object left behind by the failed load or by the failed
    // instantiation shows up below.
    size_t before = scene().ObjectCount();
    auto loaded = Load("Bad");
    ASSERT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.Message().find("assets/Bad.json"), std::string::npos) << loaded.Message();
    EXPECT_NE(loaded.Message().find(GetParam().expected), std::string::npos) << loaded.Message();
    auto made = engine->Templates().Instantiate("Bad");
    EXPECT_FALSE(made.Ok());
    EXPECT_EQ(scene().ObjectCount(), before);  // nothing half-built
}

// Each row breaks one thing and gives the part of the message that pinpoints it. Objects are named
// by path from the root, which takes the file's name when the JSON gives none, hence 'Bad/A'. List
// entries count from 0, so in [1, true] the wrong one is entry 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRefusal,
    ::testing::Values(
        BadCase{"UnknownComponent", R"({"children": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "object 'Bad/A': unknown component 'Nope'"},
        BadCase{"UnknownField",
                R"({"children": [{"name": "A", "components": [{"type": "Gadget", "colour": 1}]}]})",
                "object 'Bad/A', component 'Gadget', field 'colour': no such field"},
        BadCase{"WrongType", R"({"components": [{"type": "Gadget", "count": "three"}]})",
                "field 'count': expected a whole number, got a string"},
        BadCase{"WrongListEntry", R"({"components": [{"type": "Gadget", "numbers": [1, true]}]})",
                "field 'numbers': entry 1"},
        BadCase{"DanglingObjectRef", R"({"components": [{"type": "Gadget", "target": "Ghost"}]})",
                "field 'target': no object at path 'Ghost'"},
        BadCase{"RefToWrongKind",
                R"({"components": [{"type": "Gadget", "buddy": "A"}], "children": [{"name": "A"}]})",
                "field 'buddy': the object at 'A' has no component"},
        BadCase{"MissingTemplateRef", R"({"components": [{"type": "Gadget", "pools": {"1": ["Nowhere"]}}]})",
                "field 'pools': key '1': entry 0: template 'Nowhere' does not load"},
        BadCase{"BadEnum", R"({"components": [{"type": "Gadget", "mode": "Sleepy"}]})",
                "'Sleepy' is not one of Calm, Wild"},
        BadCase{"UnknownObjectKey", R"({"colour": "red"})", "unknown key 'colour'"},
        BadCase{"NotJson", R"({"components": [)", "not valid JSON"},
        BadCase{"MissingPrefab", R"({"children": [{"prefab": "Nothing"}]})", "field 'prefab'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateTest, APrefabThatCopiesItselfIsRefused) {
    // Loop contains a copy of itself, so expanding it would never end; the load has to notice the
    // cycle and stop.
    Write("Loop", R"({"children": [{"prefab": "Loop"}]})");
    auto loaded = Load("Loop");
    ASSERT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.Message().find("cycle"), std::string::npos);
}

// Parsed files are shared by every library of the process; a file edited in between (here to a text
// of the same length) must still be read as it now stands, and two files with the same text must
// still be two templates.
TEST_F(TemplateTest, ALibraryReadsFilesAsTheyNowStand) {
    Write("Thing", R"({"components": [{"type": "Gadget", "count": 1}]})");
    ASSERT_TRUE(Load("Thing").Ok());
    EXPECT_EQ(*Load("Thing").Value()->RootValue("Gadget", "count"), 1);

    Write("Thing", R"({"components": [{"type": "Gadget", "count": 2}]})");
    Write("Twin", R"({"components": [{"type": "Gadget", "count": 2}]})");
    // A second library beside the engine's own, which has already loaded the older text of Thing.
    TemplateLibrary fresh(dir.Path());
    auto thing = fresh.Load("Thing");
    auto twin = fresh.Load("Twin");
    ASSERT_TRUE(thing.Ok() && twin.Ok());
    EXPECT_EQ(*thing.Value()->RootValue("Gadget", "count"), 2);
    // Neither file gives a name, so each root is named after its file. Thing and Twin now hold the
    // same text, and the differing names show they were not merged into one template.
    EXPECT_EQ(thing.Value()->Nodes().front().name, "Thing");
    EXPECT_EQ(twin.Value()->Nodes().front().name, "Twin");
    // The engine's library loaded Thing when count was 1; with its cache cleared it must read the
    // file again and find 2.
    engine->Templates().ClearCache();
    EXPECT_EQ(*Load("Thing").Value()->RootValue("Gadget", "count"), 2);
}

TEST_F(TemplateTest, InactiveObjectsWakeOnlyWhenShown) {
    Write("Panel", R"({"active": false, "components": [{"type": "Gadget"}]})");
    auto made = engine->Templates().Instantiate("Panel");
    ASSERT_TRUE(made.Ok());
    // The object exists but is inactive, so its Awake is still held back; the first
    // SetActive(true) releases it.
    EXPECT_EQ(Gadget::awakeCount, 0);
    made.Value()->SetActive(true);
    EXPECT_EQ(Gadget::awakeCount, 1);
}

}  // namespace
}  // namespace scramble
