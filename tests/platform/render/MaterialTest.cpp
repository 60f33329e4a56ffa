// Materials are loaded once per assets folder and shared by path within it.
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace scramble::testing {
namespace {

// Writes a folder that holds one material and returns its path, ready for assetsDir. Each folder
// gets the same relative name, Materials/Red, so sharing by path alone would mix the two folders
// up.
std::filesystem::path FolderWithRed(const TempDir& temp, const std::string& name, const std::string& colour) {
    std::filesystem::path assets = temp.Path() / name;
    // The raw string is closed and reopened around the colour: "#ff0000" gives {"color":
    // "#ff0000"}.
    WriteFile(assets, "Materials/Red.json", R"({"color": ")" + colour + R"("})");
    return assets;
}

TEST(MaterialLibrary, EnginesWithDifferentAssetsFoldersEachGetTheirOwnMaterials) {
    TempDir temp;
    // Filled through the pointers in the tuples, because each engine and its material pointer go
    // out of scope with their iteration while the colours are compared after the loop.
    Color first, second;
    for (auto [folder, colour, seen] :
         {std::tuple{"a", "#ff0000", &first}, std::tuple{"b", "#00ff00", &second}}) {
        EngineConfig config;
        config.assetsDir = FolderWithRed(temp, folder, colour);
        // Built inside the loop body, so the first engine is gone before the second one starts.
        // Load is given just a path; the folder it reads has to follow from the engine alive at
        // that moment.
        Engine engine(config);
        MaterialPtr red = MaterialLibrary::Load("Materials/Red");
        ASSERT_NE(red, nullptr) << folder;
        EXPECT_EQ(MaterialLibrary::Load("Materials/Red"), red) << "shared by path within one folder";
        *seen = red->color;
    }
    EXPECT_FLOAT_EQ(first.r, 1.0f);
    EXPECT_FLOAT_EQ(second.r, 0.0f) << "the second folder's own material, not the first one's";
    EXPECT_FLOAT_EQ(second.g, 1.0f);
}

TEST(MaterialCue, ACueIsReadInAnyCaseAndAnUnknownOneIsRefusedWithTheChoices) {
    DecodeContext ctx;
    MaterialRef ref;
    ASSERT_TRUE(
        FieldCodec<MaterialRef>::Decode(Json::parse(R"({"color": "#ff0000", "cue": "Red"})"), ctx, ref))
        << ctx.error;
    ASSERT_NE(ref.Get()->cue, nullptr);
    EXPECT_EQ(ref.Get()->cue->word, "red");
    EXPECT_EQ(ref.Get()->cue->symbol, "heart");
    // This input has no colour, so the refusal comes from the cue word. The same ctx is passed
    // again, and its error is what the next checks read.
    EXPECT_FALSE(FieldCodec<MaterialRef>::Decode(Json::parse(R"({"cue": "mauve"})"), ctx, ref));
    EXPECT_NE(ctx.error.find("mauve"), std::string::npos) << ctx.error;
    EXPECT_NE(ctx.error.find("red, orange"), std::string::npos)
        << "the message names the choices: " << ctx.error;
}

TEST(MaterialCue, EveryCueHasASymbolAndASafeColourOfItsOwn) {
    // Sets drop repeats, so a set is as large as the cue list only when no two cues share a value.
    std::set<std::string_view> symbols;
    std::set<uint32_t> safe;
    for (const ColorCue& cue : ColorCues()) {
        symbols.insert(cue.symbol);
        // Packs the channels as 0xRRGGBB, dropping fractions: (1, 0.5, 0) becomes 255, 127, 0,
        // which is 0xff7f00. Colours that fall into the same 8-bit steps therefore count as equal.
        safe.insert(uint32_t(cue.safe.r * 255) << 16 | uint32_t(cue.safe.g * 255) << 8 |
                    uint32_t(cue.safe.b * 255));
    }
    EXPECT_EQ(symbols.size(), ColorCues().size());
    EXPECT_EQ(safe.size(), ColorCues().size());
}

Json ReadShipped(const std::string& rel) {
    std::ifstream in(std::filesystem::path(SCRAMBLE_SOURCE_ASSETS) / rel);
    return Json::parse(in);
}

// Every value of `key` anywhere in `j`, in order of appearance.
void Collect(const Json& j, const std::string& key, std::vector<Json>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A matching value is recorded and then searched as well, so the same key nested
            // inside it is found too, after its parent.
            if (it.key() == key) out.push_back(it.value());
            Collect(it.value(), key, out);
        }
    } else if (j.is_array()) {
        for (const Json& e : j) Collect(e, key, out);
    }
}

// The colours a shipped minigame asks a player to tell apart, as material paths or sprite ids.
struct ColourChoice {
    const char* name;
    // Each entry built below fills one of the two lists and leaves the other empty.
    std::vector<std::string> materials, sprites;
};

std::vector<ColourChoice> ShippedColourChoices() {
    std::vector<ColourChoice> out;
    std::vector<Json> found;
    // Each value found is itself a list, hence the nested loop that flattens them. Repeats are
    // kept, and each one counts as a further choice in the test.
    Collect(ReadShipped("Obstacles/Gate.json"), "randomColors", found);
    ColourChoice gates{"Gates", {}, {}};
    for (const Json& list : found)
        for (const Json& m : list) gates.materials.push_back(m.get<std::string>());
    out.push_back(gates);
    // Collect appends, so the results of the previous key must be dropped before the next search.
    found.clear();
    Collect(ReadShipped("Stages/FallInHex.json"), "material", found);
    ColourChoice hex{"HexagonFloors", {}, {}};
    // Many parts may name the same material. Just paths with "/Hex" in them are kept, once each; a
    // repeat would raise the number of choices without adding a symbol.
    for (const Json& m : found)
        if (std::string path = m.get<std::string>();
            path.find("/Hex") != std::string::npos &&
            std::find(hex.materials.begin(), hex.materials.end(), path) == hex.materials.end())
            hex.materials.push_back(path);
    out.push_back(hex);
    found.clear();
    Collect(ReadShipped("Stages/ColorGuess.json"), "matchSprites", found);
    ColourChoice swatches{"ColorGuessSwatches", {}, {}};
    for (const Json& list : found)
        for (const Json& id : list) swatches.sprites.push_back(id.get<std::string>());
    out.push_back(swatches);
    return out;
}

TEST(MaterialCue, EveryColourAShippedMinigameAsksToTellApartCarriesASymbolOfItsOwn) {
    EngineConfig config;
    config.assetsDir = SCRAMBLE_SOURCE_ASSETS;
    Engine engine(config);
    for (const ColourChoice& choice : ShippedColourChoices()) {
        SCOPED_TRACE(choice.name);
        std::set<std::string_view> symbols;
        size_t choices = 0;
        for (const std::string& path : choice.materials) {
            std::string error;
            MaterialPtr m = MaterialLibrary::Load(path, &error);
            // Fatal, because the material is dereferenced next. A missing cue is reported without
            // stopping, so one run lists all such paths.
            ASSERT_NE(m, nullptr) << error;
            ++choices;
            if (m->cue)
                symbols.insert(m->cue->symbol);
            else
                ADD_FAILURE() << path << " tells a choice by colour alone";
        }
        for (const std::string& id : choice.sprites) {
            // A swatch is named by its colour word: "Color/Red".
            const ColorCue* cue = FindColorCue(id.substr(id.rfind('/') + 1));
            ++choices;
            if (cue)
                symbols.insert(cue->symbol);
            else
                ADD_FAILURE() << id << " names no colour that carries a symbol";
        }
        // Guards against an empty search: if a key were renamed in the assets, zero symbols would
        // equal zero choices and the next check would pass.
        EXPECT_GE(choices, 3u);
        EXPECT_EQ(symbols.size(), choices) << "two choices share a symbol";
    }
}

}  // namespace
}  // namespace scramble::testing
