// Booting the game over saved data that is damaged, and saved data surviving a crash mid-game.
#include "app/GameApp.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "app/BuildInfo.h"
#include "flow/panels/MainMenuPanel.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/Sdk.h"
#include "player/PlayerManager.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a data folder of its own and a log that starts empty. The log is shared by the
// whole process, so `SetUp` clears it for tests that count or order its lines, and `TearDown`
// turns the echo back on for the tests that follow.
class GameAppBoot : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }
    AppOptions Options() {
        AppOptions o;
        o.headless = true;
        o.testing = true;
        o.dataDir = temp.Path() / "data";
        return o;
    }
    testing::TempDir temp;
};

TEST_F(GameAppBoot, TheAdCapIsTheNetworksOwnSettingUnlessTheCommandLineGivesOne) {
    // The empty option must yield the default of `OfflineAdConfig`, read from the type itself so
    // that a changed default does not break the test. The second pass must yield the 30 given.
    for (std::optional<double> given : {std::optional<double>{}, std::optional<double>{30.0}}) {
        AppOptions options = Options();
        options.adCapSeconds = given;
        GameApp app(options);
        ASSERT_TRUE(app.Boot().Ok());
        EXPECT_FLOAT_EQ(app.GetEngine().GetSystem<Sdk>()->OfflineAds().Config().interstitialCapSeconds,
                        given ? 30.0f : OfflineAdConfig{}.interstitialCapSeconds);
    }
}

TEST_F(GameAppBoot, DamagedPreferencesAreSetAsideAndTheGameStartsOnAFreshStore) {
    fs::create_directories(temp.Path() / "data");
    fs::path file = temp.Path() / "data" / "preferences.sqlite3";
    // The generator has a fixed seed, so each run writes the same 6000 bytes, and `damage` stays
    // in memory to be compared with the copy that was set aside.
    std::string damage(6000, '\0');
    std::mt19937 bytes(7);
    for (char& c : damage) c = char(bytes());
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the game boots.
    std::ofstream(file, std::ios::binary) << damage;

    GameApp app(Options());
    ASSERT_TRUE(app.Boot().Ok());
    ASSERT_TRUE(app.StartGame().Ok());
    app.GetEngine().Frame(1.0f / 60.0f);

    // The game is at its main menu with a new player's figures, and the store takes writes.
    ASSERT_NE(MainMenuPanel::Existing(), nullptr);
    EXPECT_TRUE(MainMenuPanel::Existing()->IsActive());
    EXPECT_EQ(PlayerManager::Existing()->money, 0);
    EXPECT_EQ(PlayerManager::Existing()->costumeKey, "costume_1");
    PreferenceStore& store = app.GetEngine().GetSystem<Preferences>()->store;
    EXPECT_TRUE(store.IsPersistent());
    PlayerManager::Existing()->AddMoney(15);
    // Reads through a second store on the same folder while the game's own is still open, so the
    // 15 must have been written out and not just held in memory.
    EXPECT_EQ(PreferenceStore(temp.Path() / "data").GetInt("Money", 0), 15);

    // The damaged file is kept, byte for byte, under a name of its own, and the log says where.
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(temp.Path() / "data")) {
        std::string name = entry.path().filename().string();
        // `rfind` with position 0 matches only at the start of the name, which passes over the
        // fresh `preferences.sqlite3`.
        if (name.rfind("preferences.sqlite3.damaged-", 0) != 0) continue;
        ++copies;
        EXPECT_EQ(ReadBytes(entry.path()), damage);
    }
    EXPECT_EQ(copies, 1);
    int reports = 0;
    for (const auto& line : Log::DiagLines()) reports += line.find("set aside as") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(GameAppBoot, TheDebugLogOpensWithTheVersionOfTheBuild) {
    GameApp app(Options());
    ASSERT_TRUE(app.Boot().Ok());
    auto lines = Log::DiagLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[app] scramble " + std::string(BuildInfo::Version()));
}

// An installed layout under `prefix` (by default the program in games/ and the content in
// share/games/scramble), with the content only when `withAssets`.
fs::path InstallLayout(const fs::path& prefix, bool withAssets) {
    // Both install macros have to be relative paths: joined to an absolute one, `prefix` would be
    // dropped and the files would land outside the temporary folder.
    fs::create_directories(prefix / SCRAMBLE_INSTALL_BINDIR);
    std::ofstream(prefix / SCRAMBLE_INSTALL_BINDIR / "scramble") << "program";
    if (withAssets) fs::create_directories(prefix / SCRAMBLE_INSTALL_DATADIR / "Managers");
    return prefix / SCRAMBLE_INSTALL_BINDIR / "scramble";
}

TEST(AssetsDirOfProgram, AnInstalledProgramFindsTheContentOfItsOwnPrefixWhereverThatIs) {
    testing::TempDir temp;
    for (const char* prefix : {"usr", "opt/scramble", "home/player/.local"}) {
        fs::path program = InstallLayout(temp.Path() / prefix, true);
        EXPECT_EQ(GameApp::AssetsDirOfProgram(program), temp.Path() / prefix / SCRAMBLE_INSTALL_DATADIR)
            << prefix;
    }
}

// The answer is the prefix's own content folder even though it does not exist, so the lookup
// cannot depend on finding it there.
TEST(AssetsDirOfProgram, AnInstalledProgramWithoutItsContentNeverFallsBackOnTheSourceTree) {
    testing::TempDir temp;
    fs::path program = InstallLayout(temp.Path() / "usr", false);
    fs::path found = GameApp::AssetsDirOfProgram(program);
    EXPECT_EQ(found, temp.Path() / "usr" / SCRAMBLE_INSTALL_DATADIR);
    EXPECT_NE(found, fs::path(SCRAMBLE_SOURCE_ASSETS));
}

TEST(AssetsDirOfProgram, AProgramStillInItsBuildFolderPlaysTheSourceTreesContent) {
    // This test program lives in the build folder the game was built in.
    fs::path program = BuildInfo::ProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(BuildInfo::IsInBuildTree(program));
    EXPECT_EQ(GameApp::AssetsDirOfProgram(program), fs::path(SCRAMBLE_SOURCE_ASSETS));
    // A program beside the source assets, but outside the build folder, does not count as a build.
    EXPECT_FALSE(BuildInfo::IsInBuildTree(fs::path(SCRAMBLE_SOURCE_ASSETS).parent_path() / "scramble"));
}

// One save that the game cannot use as it stands, with the figures the player must start with and
// the complaint that must be logged.
struct UnusableSaveRow {
    const char* name;
    std::function<void(PreferenceStore&)> save;  // what an earlier run (or an editor) left
    int money, wins;
    const char* costume;
    const char* line;  // part of the one [prefs] line the start must write
};

const UnusableSaveRow kUnusableSaves[] = {
    {"CostumeIndexNamingNoCostume", [](PreferenceStore& s) { s.SetString("CostumeIndex", "costume_99"); }, 0,
     0, "costume_1",
     "\"CostumeIndex\" holds \"costume_99\", which names no costume of the catalogue; the avatar "
     "wears \"costume_1\" instead"},
    {"CostumeIndexSavedAsANumber", [](PreferenceStore& s) { s.SetInt("CostumeIndex", 4); }, 0, 0, "costume_1",
     "holds a whole number, not a string"},
    {"NegativeMoney", [](PreferenceStore& s) { s.SetInt("Money", -40); }, 0, 0, "costume_1",
     "\"Money\" holds -40, but it is never negative"},
    {"MoneySavedAsText", [](PreferenceStore& s) { s.SetString("Money", "a lot"); }, 0, 0, "costume_1",
     "\"Money\" in "},
    {"NegativeWins",
     [](PreferenceStore& s) {
         // Only the win count is bad here. Money 70 and costume_5 must come through, which shows
         // that one unusable value does not reset the others.
         s.SetInt("WinCount", -1);
         s.SetInt("Money", 70);
         s.SetString("CostumeIndex", "costume_5");
     },
     70, 0, "costume_5", "\"WinCount\" holds -1"},
};

// Takes the folder and log handling from `GameAppBoot`; `WithParamInterface` adds `GetParam`,
// which a plain `Test` fixture lacks.
class GameAppUnusableSave : public GameAppBoot, public ::testing::WithParamInterface<UnusableSaveRow> {};

TEST_P(GameAppUnusableSave, StartsWithASafeValueAndSaysSoInOneLine) {
    // The store lives only until the end of this statement, so it is closed before the game opens
    // the same folder. Dereferencing the pointer also gives the lvalue that `save` needs for its
    // non-const reference.
    GetParam().save(*std::make_unique<PreferenceStore>(temp.Path() / "data"));
    // Drops whatever writing the save logged, so that the lines counted below come from the game's
    // start alone.
    Log::Clear();
    GameApp app(Options());
    ASSERT_TRUE(app.Boot().Ok());
    ASSERT_TRUE(app.StartGame().Ok());
    app.GetEngine().Frame(1.0f / 60.0f);

    PlayerManager& player = *PlayerManager::Existing();
    EXPECT_EQ(player.money, GetParam().money);
    EXPECT_EQ(player.winCount, GetParam().wins);
    EXPECT_EQ(player.costumeKey, GetParam().costume);
    EXPECT_TRUE(player.currentCostumeObject) << "the avatar has no body";
    std::vector<std::string> lines;
    for (const auto& line : Log::DiagLines())
        if (line.rfind("[prefs] ", 0) == 0) lines.push_back(line);
    // Stops the test here on a wrong count, since the next check reads `lines[0]`.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(GetParam().line), std::string::npos) << lines[0];
}

// The suite has no prefix, and each case is named after its row, so row names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, GameAppUnusableSave, ::testing::ValuesIn(kUnusableSaves),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// Runs the game in a forked child that kills itself straight after the award; the parent then
// opens the same data folder. SIGKILL cannot be caught and no destructor runs, so the 35 is found
// only if `AddMoney` itself got it to the store's file.
TEST_F(GameAppBoot, AwardSavedDuringAGameSurvivesTheProcessBeingKilledRightAfter) {
    AppOptions options = Options();
    pid_t child = fork();
    if (child == 0) {
        // Plays the round until its award is written, then dies without any clean-up.
        GameApp app(options);
        // `_exit` leaves without unwinding into the parent's test code or running exit handlers.
        // Codes 3 and 4 are ordinary exits, so either one fails the parent's check for a SIGKILL
        // and shows in the printed status.
        if (!app.Boot().Ok() || !app.StartGame().Ok()) _exit(3);
        app.GetEngine().Frame(1.0f / 60.0f);
        PlayerManager* player = PlayerManager::Existing();
        player->AddMoney(35);
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    // Waiting for the child to end ensures that its writes are over before the parent reads the
    // store.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(PreferenceStore(options.dataDir).GetInt("Money", 0), 35);
}

}  // namespace
}  // namespace scramble
