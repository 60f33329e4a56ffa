/*
 * Creates a uniquely named folder on construction and deletes the whole tree on destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace scramble::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scramble-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal doesn't throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace scramble::testing
