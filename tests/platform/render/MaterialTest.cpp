// Materials are loaded once per assets folder and shared by path within it.
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace scramble::testing {
namespace {

std::filesystem::path FolderWithRed(const TempDir& temp, const std::string& name, const std::string& colour) {
    std::filesystem::path assets = temp.Path() / name;
    WriteFile(assets, "Materials/Red.json", R"({"color": ")" + colour + R"("})");
    return assets;
}

TEST(MaterialLibrary, EnginesWithDifferentAssetsFoldersEachGetTheirOwnMaterials) {
    TempDir temp;
    Color first, second;
    for (auto [folder, colour, seen] : {std::tuple{"a", "#ff0000", &first}, std::tuple{"b", "#00ff00", &second}}) {
        EngineConfig config;
        config.assetsDir = FolderWithRed(temp, folder, colour);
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

}  // namespace
}  // namespace scramble::testing
