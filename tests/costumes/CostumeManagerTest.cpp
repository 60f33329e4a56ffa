/*
 * Checks who owns which costume, as answered by the manager from the preference store, and what a
 * watched video unlocks. The first group runs on the fixture's five-costume catalogue, while the
 * last case reads the shipped assets and checks ids, costs and bodies. Between calls the manager
 * remembers the last costume whose price was asked, in curIndex: GetCostumeCost sets it and
 * UnlockCostume acts on it, so the order of those two calls decides the outcome.
 */
#include "costumes/CostumeManager.h"

#include <gtest/gtest.h>

#include <set>

#include "player/PlayerManager.h"
#include "services/ServiceFixture.h"

namespace scramble {
namespace {

class CostumeManagerTest : public testing::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseStore();
        costumes = CostumeManager::Instance();
        ASSERT_NE(costumes, nullptr);
    }
    CostumeManager* costumes = nullptr;
};

TEST_F(CostumeManagerTest, AFreshInstallationHasTheFirstThreeUnlockedAndTheRestLocked) {
    EXPECT_EQ(costumes->costumeObjectDict.size(), 5u);
    for (const char* id : {"costume_1", "costume_2", "costume_3"}) EXPECT_TRUE(costumes->IsUnlock(id)) << id;
    for (const char* id : {"costume_4", "costume_5"}) EXPECT_FALSE(costumes->IsUnlock(id)) << id;
    EXPECT_EQ(costumes->curIndex, "");
}

TEST_F(CostumeManagerTest, OnlyTheStoredValueOneUnlocksAndTheFreeOnesStayFreeWhateverIsStored) {
    // Each of these would slip past a looser rule: 2 unlocks under "positive", and both 2 and -1
    // under "non-zero".
    for (int stored : {0, 2, -1}) {
        prefs->SetInt("costume_4", stored);
        EXPECT_FALSE(costumes->IsUnlock("costume_4")) << stored;
    }
    prefs->SetInt("costume_4", 1);
    EXPECT_TRUE(costumes->IsUnlock("costume_4"));
    prefs->SetInt("costume_2", 0);
    EXPECT_TRUE(costumes->IsUnlock("costume_2"));
}

TEST_F(CostumeManagerTest, AVideoPaidOutBeforeAnyPriceWasAskedUnlocksNothing) {
    // curIndex is still empty here, so the reward has no costume to go to.
    costumes->UnlockCostume();
    for (const char* id : {"costume_4", "costume_5"}) {
        EXPECT_FALSE(costumes->IsUnlock(id)) << id;
        EXPECT_EQ(prefs->GetInt(id, 0), 0) << id;
    }
}

TEST_F(CostumeManagerTest, AskingTwoPricesInTurnThenAVideoUnlocksTheSecond) {
    // Each request replaces curIndex: costume_4 after the first, costume_5 after the second.
    EXPECT_EQ(costumes->GetCostumeCost("costume_4"), 250);
    EXPECT_EQ(costumes->GetCostumeCost("costume_5"), 400);

    costumes->UnlockCostume();

    EXPECT_FALSE(costumes->IsUnlock("costume_4"));
    EXPECT_TRUE(costumes->IsUnlock("costume_5"));
    // The priced costume stays the one a further video would unlock.
    EXPECT_EQ(costumes->curIndex, "costume_5");
}

TEST_F(CostumeManagerTest, ASelectedCostumeIsStoredAsUnlockedEvenAFreeOne) {
    PlayerManager* player = PlayerManager::Instance();
    ASSERT_NE(player, nullptr);
    player->SaveCostume("costume_2");
    EXPECT_EQ(prefs->GetInt("costume_2", 0), 1);
    EXPECT_EQ(prefs->GetString("CostumeIndex", ""), "costume_2");
}

// The shipped catalogue, as the game reads it.
class ShippedCatalogueTest : public testing::ServiceFixture {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig c = ServiceFixture::MakeConfig();
        c.assetsDir = SCRAMBLE_SOURCE_ASSETS;
        return c;
    }
};

TEST_F(ShippedCatalogueTest, HoldsTheDefaultCostumeAndUniqueIdsEachWithItsOwnBody) {
    CostumeManager* costumes = CostumeManager::Instance();
    ASSERT_NE(costumes, nullptr);
    costumes->Create();
    ASSERT_GE(costumes->costumeObjects.size(), 4u);
    // The dictionary is keyed by id, so records sharing one collapse: four records with one repeat
    // would give 3 against 4.
    EXPECT_EQ(costumes->costumeObjectDict.size(), costumes->costumeObjects.size()) << "duplicate ids";
    EXPECT_EQ(costumes->costumeObjectDict.count("costume_1"), 1u);
    std::set<std::string> bodies;
    for (const CostumeScriptable& record : costumes->costumeObjects) {
        EXPECT_GE(record.cost, 0) << record.id;
        // The set drops repeated paths, so it ends up smaller than the catalogue if a body is
        // reused.
        bodies.insert(record.costumeObject.path);
    }
    EXPECT_EQ(bodies.size(), costumes->costumeObjects.size()) << "two costumes share a body";
}

}  // namespace
}  // namespace scramble
