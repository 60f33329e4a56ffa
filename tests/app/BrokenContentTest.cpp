// Content is checked whole at boot: every row breaks one rule in a copy of the shipped assets, and the
// real program must refuse it before the menu with status 3 and one line naming the file, the object
// and the field. The same boot in-process gives the same message.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "support/CaseName.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps line ends as given. The stream is a temporary that closes at the end of its
// statement, so the text has been handed to the file before the next step reads it.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened reads as empty text; EditJson then throws while parsing it, and
// EditText fails its search.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Break = std::function<void(const fs::path& assets)>;

// Edits the template at `resource` as JSON.
Break EditJson(std::string resource, std::function<void(json&)> edit) {
    // The captures are copies, because the returned function outlives this call inside the table
    // of rows. The file is written out anew, so its spacing and key order may change; only the
    // values count. Indexing a json value that lacks the key or entry adds it instead of failing,
    // so an edit that no longer fits the shipped layout shows up as a wrong message rather than an
    // error here.
    return [resource, edit](const fs::path& assets) {
        fs::path file = assets / (resource + ".json");
        json doc = json::parse(ReadText(file));
        edit(doc);
        WriteText(file, doc.dump(2));
    };
}

// Replaces the first `from` in the text of the template at `resource`: for what JSON values cannot hold.
Break EditText(std::string resource, std::string from, std::string to) {
    return [=](const fs::path& assets) {
        fs::path file = assets / (resource + ".json");
        std::string text = ReadText(file);
        size_t at = text.find(from);
        // The text must match the shipped file to the space. On a miss, ASSERT leaves only this
        // lambda, with the file untouched and the test marked as failed.
        ASSERT_NE(at, std::string::npos) << from;
        WriteText(file, text.replace(at, from.size(), to));
    };
}

std::string Repeat(const std::string& part, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += part;
    return all;
}

// Returns a reference into the document, so that assigning or erasing through it changes what
// EditJson writes back. The keys are round numbers as strings, such as "2".
json& Pools(json& manager) {
    return manager["components"][0]["stageDict"];
}
// Entries count from 0, as in the messages: an edit of entry [4] is refused as "entry 4".
json& Catalogue(json& manager) {
    return manager["components"][0]["costumeObjects"];
}

struct BrokenRow {
    const char* name;
    Break breakIt;
    // Searched for as a piece of the output, so a row may give only the part that matters to it.
    std::string message;  // must stand in the one line the boot refuses with
};

// These prefixes must stay above kBrokenRows: its rows join them into messages during static
// initialisation, which runs from top to bottom within a file.
const std::string kStageTimer =
    "assets/Stages/GateCrash.json: object 'GateCrash', component 'StageObject', field 'stageTimer': ";
const std::string kPools =
    "assets/Managers/StageManager.json: object 'StageManager', component 'StageManager', field 'stageDict': ";
const std::string kCostumes =
    "assets/Managers/CostumeManager.json: object 'CostumeManager', component 'CostumeManager', field "
    "'costumeObjects': ";

// Several numbers are chosen for what a careless conversion would make of them.
// 18446744073709551615 is 2^64 - 1, which would wrap to -1 in a signed type; the pool key
// 4294967297 is 2^32 + 1, which cut to 32 bits would pass for round 1. 1e39 fits a double but not
// a float, and 1e400 fits neither, so that one is written as text. Each row should break a single
// rule, or another refusal may come first.
const BrokenRow kBrokenRows[] = {
    // Whole numbers within their type, never truncated or wrapped.
    {"WholeNumberPastItsType",
     EditText("Stages/GateCrash", "\"stageTimer\": 100", "\"stageTimer\": 99999999999"),
     kStageTimer +
         "99999999999 is out of range: a whole number here lies between -2147483648 and 2147483647"},
    {"WholeNumberPastSixtyFourBits",
     EditText("Stages/GateCrash", "\"stageTimer\": 100", "\"stageTimer\": 18446744073709551615"),
     kStageTimer + "18446744073709551615 is out of range"},
    // Positive where zero or less means nothing.
    {"ZeroMass", EditJson("Characters/Bot", [](json& d) { d["components"][1]["mass"] = 0; }),
     "assets/Characters/Bot.json: object 'Bot', component 'Rigidbody', field 'mass': 0 is out of range: it "
     "must be "
     "greater than 0"},
    {"NegativeBombRadius",
     EditJson("Obstacles/Bomb",
              [](json& d) {
                  // Looks the component up by type, so its place in the list may change without
                  // harm to this row.
                  for (json& c : d["components"])
                      if (c["type"] == "BombObject") c["bombRadius"] = -2;
              }),
     "component 'BombObject', field 'bombRadius': -2 is out of range: it must be greater than 0"},
    {"ZeroCountDown", EditJson("Panels/CountdownPanel", [](json& d) { d["components"][0]["timer"] = 0; }),
     "assets/Panels/CountdownPanel.json: object 'CountdownPanel', component 'CountdownPanel', field 'timer': "
     "0 is out "
     "of range"},
    {"NegativeCost", EditJson("Managers/CostumeManager", [](json& d) { Catalogue(d)[4]["cost"] = -5; }),
     kCostumes + "entry 4: cost: -5 is out of range: it must be 0 or more"},
    // Numbers past the range of a double, and of a float.
    {"NumberPastADouble", EditText("Stages/GateCrash", "\"stageTimer\": 100", "\"stageTimer\": 1e400"),
     "assets/Stages/GateCrash.json: not valid JSON ("},
    {"NumberPastAFloat", EditJson("Characters/Bot", [](json& d) { d["components"][1]["mass"] = 1e39; }),
     "component 'Rigidbody', field 'mass': 1e+39 is out of range: a number here lies between"},
    // The round pools.
    {"RoundWithoutPool", EditJson("Managers/StageManager", [](json& d) { Pools(d).erase("2"); }),
     kPools + "round 2 has no stage"},
    {"EmptyPool", EditJson("Managers/StageManager", [](json& d) { Pools(d)["3"] = json::array(); }),
     kPools + "round 3 has no stage"},
    {"PoolKeyPastAnInt",
     EditJson("Managers/StageManager", [](json& d) { Pools(d)["4294967297"] = {"Stages/GateCrash"}; }),
     kPools + "key '4294967297' is out of range"},
    {"PoolOfAFourthRound",
     EditJson("Managers/StageManager", [](json& d) { Pools(d)["4"] = {"Stages/GateCrash"}; }),
     kPools + "key '4': rounds are numbered 1 to 3"},
    {"NullPoolEntry", EditJson("Managers/StageManager", [](json& d) { Pools(d)["2"][1] = nullptr; }),
     kPools + "key '2', entry 1: expected a stage template, got null"},
    {"PoolEntryThatIsNoStage",
     EditJson("Managers/StageManager", [](json& d) { Pools(d)["1"][0] = "Characters/Bot"; }),
     kPools + "key '1', entry 0: 'Characters/Bot' is not a stage: its root has no StageObject"},
    {"StageWithoutAName",
     EditJson("Stages/GateCrash", [](json& d) { d["components"][0].erase("stageName"); }),
     "'Stages/GateCrash' has no stageName on its StageObject"},
    {"NextRoundOnlyRepeatsTheStage",
     EditJson("Managers/StageManager",
              [](json& d) {
                  // Two entries, yet one stage: the rule goes by name and not by the size of the
                  // pool. If round 1 draws Gate Crash, round 2 has nothing else to offer.
                  Pools(d)["2"] = {"Stages/GateCrash", "Stages/GateCrash"};
              }),
     kPools + "key '2': after 'Gate Crash' in round 1 the draw needs a stage of another name in round 2"},
    // The costume catalogue.
    {"NoCostumes", EditJson("Managers/CostumeManager", [](json& d) { Catalogue(d) = json::array(); }),
     kCostumes + "the catalogue holds 0 costumes and needs at least 3"},
    {"TwoCostumesWithOneId",
     EditJson("Managers/CostumeManager", [](json& d) { Catalogue(d)[5]["id"] = "costume_2"; }),
     kCostumes + "entry 5, id 'costume_2': an earlier costume has the same id"},
    {"CostumeIdThatIsASavedKey",
     EditJson("Managers/CostumeManager", [](json& d) { Catalogue(d)[6]["id"] = "Money"; }),
     kCostumes + "entry 6, id 'Money': the game saves \"Money\" itself"},
    {"NoDefaultCostume",
     EditJson("Managers/CostumeManager", [](json& d) { Catalogue(d)[0]["id"] = "costume_0"; }),
     kCostumes + "no costume has the id 'costume_1'"},
    // The templates the flow needs.
    {"EnemyTemplateThatIsAStage",
     EditJson("Managers/EnemyManager",
              [](json& d) { d["components"][0]["enemyTemplate"] = "Stages/GateCrash"; }),
     "assets/Managers/EnemyManager.json: object 'EnemyManager', component 'EnemyManager', field "
     "'enemyTemplate': "
     "'Stages/GateCrash' is not a contestant: its root has no EnemyObject"},
    {"LineUpThatIsNoLineUp",
     EditJson("Managers/StageManager",
              [](json& d) { d["components"][0]["rankingTemplate"] = "Display/Stand"; }),
     "field 'rankingTemplate': 'Display/Stand' is not a line-up: its root has no RankingObject"},
    {"MissingWaitingPanel",
     [](const fs::path& assets) { fs::remove(assets / "Panels" / "WaitingPanel.json"); },
     "assets/Panels/WaitingPanel.json: no such template"},
    {"PanelTemplateOfAnotherPanel",
     [](const fs::path& assets) {
         // The target already exists in the copied assets, and copy_file would throw without the
         // overwrite option. The file keeps its own name but holds another panel, which is why the
         // message pairs QualifiedPanel.json with the object 'RankPanel'.
         fs::copy_file(assets / "Panels" / "RankPanel.json", assets / "Panels" / "QualifiedPanel.json",
                       fs::copy_options::overwrite_existing);
     },
     "assets/Panels/QualifiedPanel.json: object 'RankPanel': the first component must be a QualifiedPanel"},
    // Nesting.
    {"TenThousandNestedChildren",
     [](const fs::path& assets) {
         // Each opening piece starts an object and its list of children, and each closing piece
         // ends both, so the text is valid JSON and only its depth is wrong. The expected path is
         // N followed by 63 times "/N", which makes 64 objects: the refusal comes at the children
         // of the 64th, long before the 10000th.
         std::string text;
         for (int i = 0; i < 10000; ++i) text += "{\"name\": \"N\", \"children\": [";
         for (int i = 0; i < 10000; ++i) text += "]}";
         WriteText(assets / "Display" / "Deep.json", text);
     },
     "assets/Display/Deep.json: object 'N" + Repeat("/N", 63) +
         "', field 'children': objects nest more than 64 deep"},
};

// Gives each row its own copy of the assets in its own temporary folder, so that one row's damage
// reaches neither the next row nor the shipped files.
class BrokenContent : public ::testing::TestWithParam<BrokenRow> {
protected:
    // The copy must be complete before the break is applied, since the breaks edit, remove or
    // overwrite files in it.
    void SetUp() override {
        Log::SetEcho(false);
        fs::copy(GameApp::DefaultAssetsDir(), Assets(), fs::copy_options::recursive);
        GetParam().breakIt(Assets());
    }
    // The echo is a setting shared by the whole test program, so it is turned back on here, where
    // it happens even after a failed ASSERT in the test.
    void TearDown() override { Log::SetEcho(true); }
    // The folder must keep the name "assets", because the paths in the expected messages begin
    // with it.
    fs::path Assets() const { return temp.Path() / "assets"; }
    testing::TempDir temp;
};

TEST_P(BrokenContent, IsRefusedAtBootWithStatus3AndOneLineNamingFileObjectAndField) {
    // Stops if the row's edit failed during SetUp; otherwise the boot would be judged on content
    // that was never broken.
    ASSERT_FALSE(HasFatalFailure());
    // The program itself, as a player would start it.
    std::string command = std::string("'") + SCRAMBLE_PROGRAM + "' --headless --seed 1 --assets '" +
                          Assets().string() + "' --data-dir '" + (temp.Path() / "data").string() +
                          "' 2>&1 >/dev/null";
    // The shell reads the redirections from left to right: standard error first joins the captured
    // output, then standard output alone is dropped. In the other order both would be lost, and
    // there would be no refusal to check.
    auto [printed, status] = testing::RunCommand(command);
    ASSERT_GE(status, 0) << printed;
    // The debug log opens with the build's version on standard error; the refusal is what follows.
    if (printed.rfind("[app] scramble ", 0) == 0) printed.erase(0, printed.find('\n') + 1);
    EXPECT_EQ(status, 3) << printed;
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with the prefix.
    EXPECT_EQ(printed.rfind("scramble: content cannot be loaded: ", 0), 0u) << printed;
    // Exactly one line break means one finished line: a second line fails, and so does a message
    // without its line end.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find(GetParam().message), std::string::npos) << printed;

    // The same settings as on the command line above, except for the seed, and with the same data
    // folder.
    AppOptions options;
    options.headless = true;
    options.assetsDir = Assets();
    options.dataDir = temp.Path() / "data";
    GameApp app(options);
    auto booted = app.Boot();
    ASSERT_FALSE(booted.Ok());
    EXPECT_NE(booted.Message().find(GetParam().message), std::string::npos) << booted.Message();
}

// gtest builds the test names from the row names, so these must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, BrokenContent, ::testing::ValuesIn(kBrokenRows),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
}  // namespace scramble
