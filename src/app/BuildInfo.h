#pragma once
// What this build of the game is: the id that `--version`, the report and the debug log show, and
// where its content lies once installed.
#include <filesystem>
#include <string_view>

namespace scramble {

struct BuildInfo {
    /// The project's version, and the commit when built from a git checkout: "0.1.0+git412.g1a2b3c4",
    /// the number of commits then the commit (".dirty" follows when tracked files differed from it).
    static std::string_view Version();
    /// The assets folder of a program installed at `program`: the data folder of its install prefix
    /// (for /usr/games/scramble, /usr/share/games/scramble), whether or not it exists.
    static std::filesystem::path InstalledAssetsDir(const std::filesystem::path& program);
    /// Whether `program` lies inside the build folder this program was built in, where the source
    /// tree's assets are the ones to play with.
    static bool IsInBuildTree(const std::filesystem::path& program);
    /// The running program's own file, or empty where the system cannot tell.
    static std::filesystem::path ProgramPath();
};

}  // namespace scramble
