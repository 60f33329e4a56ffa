/*
 * Both tests load the catalogue through a GameApp built with default options and never booted,
 * then check it against its own entries. Expected names and paths come from the loaded data, so
 * only the round numbers are fixed here.
 */
#include "app/StageCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/GameApp.h"
#include "platform/core/Log.h"

namespace scramble {
namespace {

TEST(StageCatalogue, ListingHasOneLineOfRoundNameAndKindPerStageAndPool) {
    Log::SetEcho(false);
    AppOptions options;
    GameApp app(options);
    auto catalogue = app.LoadCatalogue();
    ASSERT_TRUE(catalogue.Ok()) << catalogue.Message();
    const auto& entries = catalogue.Value().Entries();
    ASSERT_FALSE(entries.empty());

    std::istringstream listing(catalogue.Value().Listing());
    std::set<int> rounds;
    size_t i = 0;
    for (std::string line; std::getline(listing, line); ++i) {
        // Stops before a surplus line would index past the entries; the count after the loop
        // catches a listing that is too short.
        ASSERT_LT(i, entries.size());
        const StageEntry& entry = entries[i];
        EXPECT_EQ(line, std::to_string(entry.round) + "\t" + entry.name + "\t" +
                            (entry.isElimination ? "elimination" : "race"));
        rounds.insert(entry.round);
    }
    EXPECT_EQ(i, entries.size());
    // The set folds repeated rounds together, so this demands at least one stage in each of rounds
    // 1 to 3 and none elsewhere.
    EXPECT_EQ(rounds, (std::set<int>{1, 2, 3}));
    Log::SetEcho(true);
}

TEST(StageCatalogue, StageIsFoundByNameOrTemplateOnlyInItsOwnRounds) {
    Log::SetEcho(false);
    AppOptions options;
    GameApp app(options);
    auto loaded = app.LoadCatalogue();
    ASSERT_TRUE(loaded.Ok()) << loaded.Message();
    const StageCatalogue& catalogue = loaded.Value();
    const StageEntry& some = catalogue.Entries().front();
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the leaf is the whole path;
    // "a/b" gives "b".
    std::string leaf = some.path.substr(some.path.rfind('/') + 1);
    for (const std::string& spelling : {some.name, some.path, leaf}) {
        const StageEntry* found = catalogue.Find(spelling, some.round);
        ASSERT_NE(found, nullptr) << spelling;
        EXPECT_EQ(found->name, some.name);
    }
    EXPECT_EQ(catalogue.FirstRoundOf(some.name), some.round);
    EXPECT_EQ(catalogue.Find(some.name, 4), nullptr);
    EXPECT_EQ(catalogue.Find("no such stage", some.round), nullptr);
    // Letter case counts, as it does for the names the game compares.
    std::string shouted = some.name;
    // The cast matters because toupper is undefined for negative char values. The name needs a
    // lowercase letter, or the shouted spelling would equal it and be found.
    for (char& c : shouted) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(catalogue.Find(shouted, some.round), nullptr);
    const StageEntry* other = catalogue.RoundOneStageOtherThan(some.name);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->name, some.name);
    EXPECT_EQ(other->round, 1);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace scramble
