#include "app/BuildInfo.h"

#include <system_error>

namespace scramble {

std::string_view BuildInfo::Version() {
    return
#include "BuildVersion.inc"
        ;
}

std::filesystem::path BuildInfo::InstalledAssetsDir(const std::filesystem::path& program) {
    // Relative to the program's folder, so that a prefix chosen at install time (or a package
    // unpacked anywhere) still finds its own content.
    return (program.parent_path() / SCRAMBLE_INSTALLED_ASSETS).lexically_normal();
}

bool BuildInfo::IsInBuildTree(const std::filesystem::path& program) {
    std::error_code error;
    auto tree = std::filesystem::weakly_canonical(SCRAMBLE_BUILD_TREE, error);
    if (error) return false;
    auto file = std::filesystem::weakly_canonical(program, error);
    if (error) return false;
    auto inside = file.lexically_relative(tree);
    return !inside.empty() && *inside.begin() != "..";
}

std::filesystem::path BuildInfo::ProgramPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace scramble
