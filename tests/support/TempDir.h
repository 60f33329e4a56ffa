#pragma once
#include <filesystem>

namespace scramble::testing {

/// A fresh folder under the system's temporary directory, removed with everything in it when the
/// object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace scramble::testing
