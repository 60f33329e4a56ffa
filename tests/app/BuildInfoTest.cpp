// The build's version id: what --version, the report and the debug log show, and the package's version.
#include "app/BuildInfo.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace scramble {
namespace {

TEST(BuildInfo, VersionIsTheProjectVersionThenTheCommitAndValidAsADebianVersion) {
    std::string version(BuildInfo::Version());
    EXPECT_EQ(version.rfind(SCRAMBLE_PROJECT_VERSION, 0), 0u) << version;
    // A checkout adds the count of commits and seven hex digits of the commit, and ".dirty" for
    // changed files; a release outside git is the bare project version. Debian allows only these
    // characters, and the count makes later commits sort as newer packages.
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+(\+git\d+\.g[0-9a-f]{7}(\.dirty)?)?)")))
        << version;
}

}  // namespace
}  // namespace scramble
