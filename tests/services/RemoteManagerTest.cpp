#include "services/RemoteManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ServiceFixture.h"
#include "platform/web/LocalHttpServer.h"
#include "services/LanguagePanel.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

using testing::LocalHttpServer;
using testing::ServerReply;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

class RemoteManagerTest : public testing::ServiceFixture {
protected:
    void SetUp() override {
        // curl honours the proxy variables; a developer's proxy must never see (or break) the test
        // traffic to 127.0.0.1.
        for (const char* variable :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(variable);
        ServiceFixture::SetUp();
        UseShipped("Managers/RemoteManager");
        // A match opens LanguagePanel, which goes on to RateManager when a region is saved, so
        // both templates are needed beside the manager's own.
        UseShipped("Managers/RateManager");
        UseShipped("Panels/LanguagePanel");
    }

    /// Creates the manager as the start-up sequence does, fetching `url`.
    RemoteManager* StartCheck(const std::string& url) {
        // ASSERT_NE works only in functions that return void, so the null check here is an EXPECT
        // followed by a return of its own.
        RemoteManager* remote = RemoteManager::Instance();
        EXPECT_NE(remote, nullptr);
        if (!remote) return nullptr;
        // The address has to be set before Create, which starts the check. Instance only makes the
        // object and does not call Create.
        remote->urlSite = url;
        remote->Create();
        return remote;
    }

    static bool HasLineStartingWith(std::string_view prefix) {
        for (const auto& line : Log::Lines())
            if (line.starts_with(prefix)) return true;
        return false;
    }
    static bool CheckEnded() {
        return HasLineStartingWith("Network Error: ") || Log::Contains("Success Download Text");
    }

    /// Runs frames, as the game does, until the check has ended; the guard only keeps a broken build
    /// from hanging the suite. Returns how many frames ran meanwhile.
    int64_t RunUntilCheckEnded() {
        // Frames are counted as a difference, because a test may have run some before the check
        // began.
        int64_t first = engine->GetTime().frameCount;
        // The guard uses wall-clock time because the download waits on a real socket, not on
        // simulated time. Its 40 s lie well above the 15 s that the shipped total time-out may not
        // exceed, so a normal time-out ends the loop first.
        for (auto start = std::chrono::steady_clock::now();
             !CheckEnded() && std::chrono::steady_clock::now() - start < 40s;) {
            Frame();
            // Gives the server and the transfer time to work between frames. It also bounds the
            // frame count: a wait of 0.5 s allows at most about 500 frames, of which the
            // silent-server case needs 10.
            std::this_thread::sleep_for(1ms);
        }
        return engine->GetTime().frameCount - first;
    }

    // Asks through Existing so that the question itself does not create the panel; a panel that
    // was never made counts as not shown.
    bool IsPanelShown() {
        LanguagePanel* panel = LanguagePanel::Existing();
        return panel && panel->IsActive();
    }
};

TEST_F(RemoteManagerTest, TheShippedAddressIsHttpsWithThePathCountryTxtAndShortTimeOuts) {
    RemoteManager* remote = RemoteManager::Instance();
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->urlSite.starts_with("https://")) << remote->urlSite;
    EXPECT_TRUE(remote->urlSite.ends_with("/country.txt")) << remote->urlSite;
    EXPECT_GT(remote->connectTimeoutSeconds, 0);
    // In curl the total time-out includes the connection phase, so a connect limit above the total
    // could never be reached.
    EXPECT_LE(remote->connectTimeoutSeconds, remote->timeoutSeconds);
    EXPECT_LE(remote->timeoutSeconds, 15);
}

TEST_F(RemoteManagerTest, TheCountryCodeIsWrittenOneFrameAfterCreation) {
    SystemLanguage::SetOverride("German");
    LocalHttpServer server([](const std::string&) { return ServerReply::Text("DE"); });
    // Created during a frame, as the start-up sequence creates it.
    engine->GetTweens().DelayedCall(0, [&] { StartCheck(server.Url("/country.txt")); });
    // The delayed call fires in this frame and creates the manager. The log must still be empty
    // afterwards, because the code is written in the frame that follows.
    Frame();
    ASSERT_NE(RemoteManager::Existing(), nullptr);
    EXPECT_TRUE(Log::Lines().empty());

    Frame();

    EXPECT_EQ(Log::Lines(), Lines{"Country Code: DE"});
}

struct CodeCase {
    const char* language;
    const char* code;
};

TEST(RemoteManagerCodes, TheTableHasItsFortyThreeEntriesAndMissingLanguagesGiveXX) {
    EXPECT_EQ(RemoteManager::COUTRY_CODES.size(), 43u);
    // These rows pin the table's own values, such as JR for Greek and HK for Czech. The downloaded
    // list is compared with exactly these codes, so changing one changes which lists open the
    // panel.
    for (CodeCase c : {CodeCase{"Basque", "US"}, CodeCase{"English", "US"}, CodeCase{"Unknown", "US"},
                       CodeCase{"Bulgarian", "BJ"}, CodeCase{"Czech", "HK"}, CodeCase{"Faroese", "FU"},
                       CodeCase{"Greek", "JR"}, CodeCase{"SerboCroatian", "SP"},
                       CodeCase{"ChineseTraditional", "CN"}, CodeCase{"Hindi", "XX"}, CodeCase{"", "XX"}})
        EXPECT_EQ(RemoteManager::CountryCodeOf(c.language), c.code) << c.language;
}

// ---------------------------------------------------------------------------------------------------
// Scanning a list that downloaded

struct ListCase {
    const char* name;
    // Set as the system language override; the manager derives `code` from it.
    const char* language;
    const char* code;
    // Served unchanged. Line feeds separate lines and "-" separates the entries within a line.
    const char* body;
    bool isOpened;
};

// Names the row in test listings instead of dumping its bytes.
class RemoteListTest : public RemoteManagerTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(RemoteListTest, TheRegionalPanelOpensExactlyWhenAnEntryEqualsTheCode) {
    const ListCase& list = GetParam();
    SystemLanguage::SetOverride(list.language);
    // Any other path gets a 404, so a request for the wrong path would log a network error and
    // fail the comparison of the log below.
    LocalHttpServer server([&](const std::string& path) {
        return path == "/country.txt" ? ServerReply::Text(list.body) : ServerReply::Status(404, "Not Found");
    });
    StartCheck(server.Url("/country.txt"));

    RunUntilCheckEnded();

    // Both lines appear whether or not the code is in the list, so only the panel tells a match
    // from a miss.
    EXPECT_EQ(Log::Lines(), (Lines{std::string("Country Code: ") + list.code, "Success Download Text"}));
    EXPECT_EQ(IsPanelShown(), list.isOpened);
}

// Entries are compared whole, with no trimming or case folding. For example, "FR\r\nIT-DE\r\n"
// splits into the lines "FR\r" and "IT-DE\r"; the last entry is then "DE\r", which differs from
// "DE", and the panel stays closed. In "DE-IT\r" the carriage return sticks to "IT" instead, so
// "DE" still matches.
INSTANTIATE_TEST_SUITE_P(
    Lists, RemoteListTest,
    ::testing::Values(ListCase{"CodeInALine", "German", "DE", "FR-DE-IT", true},
                      ListCase{"CodeOnALaterLine", "German", "DE", "FR-IT\nES-DE", true},
                      ListCase{"TrailingLineFeed", "German", "DE", "FR\nDE\n", true},
                      ListCase{"EmptyLinesAroundTheCode", "German", "DE", "\n\nFR\n\nIT-DE\n\n", true},
                      ListCase{"EmptyLinesAndEntriesMatchNothing", "German", "DE", "\n\nFR--IT\n-\n", false},
                      ListCase{"CrLfKeepsTheCarriageReturnOnTheLastEntry", "German", "DE", "FR\r\nIT-DE\r\n",
                               false},
                      ListCase{"CrLfStillMatchesAnEarlierEntry", "German", "DE", "FR\r\nDE-IT\r\n", true},
                      ListCase{"LowerCaseDoesNotMatch", "German", "DE", "fr-de-it\nDe", false},
                      ListCase{"CodeMissing", "German", "DE", "FR-IT\nES", false},
                      ListCase{"EmptyList", "German", "DE", "", false},
                      ListCase{"SpacesAreNotTrimmed", "German", "DE", "FR - DE - IT", false},
                      ListCase{"ALanguageWithoutAnEntryMatchesXX", "Hindi", "XX", "US-XX", true},
                      ListCase{"NoLanguageRecognisedGivesUS", "Unknown", "US", "GB-US", true},
                      ListCase{"BasqueGivesUS", "Basque", "US", "US", true},
                      ListCase{"GreekIsComparedAsListed", "Greek", "JR", "GR\nJR", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteManagerTest, WithARegionSavedAMatchStartsTheReviewWithoutShowingThePanel) {
    SystemLanguage::SetOverride("French");
    prefs->SetString("country", "FR");
    LocalHttpServer server([](const std::string&) { return ServerReply::Text("FR-BE\n"); });
    StartCheck(server.Url("/country.txt"));

    RunUntilCheckEnded();
    // The check is over once the download line is logged, but the review it started needs more
    // simulated time to write its own two lines.
    Simulate(0.5f);

    EXPECT_FALSE(IsPanelShown());
    EXPECT_EQ(Log::Lines(), (Lines{"Country Code: FR", "Success Download Text", "true", "true"}));
}

// ---------------------------------------------------------------------------------------------------
// Downloads that fail: each ends in one "Network Error: " line while the game's frames go on

struct FailureCase {
    const char* name;
    /// Null: the address is a port where nothing listens.
    LocalHttpServer::Router route;
    /// The whole error text after "Network Error: ", or (with `isErrorPart`) a piece of it.
    const char* error;
    // Meant for errors whose full wording is not pinned. The piece "onnect", for instance, fits
    // both "Connect" and "connect".
    bool isErrorPart;
    /// Frames the game must at least have run while waiting.
    int64_t minFrames;
    /// The manager's total time-out for this case; 0 keeps the shipped one.
    float timeoutSeconds = 0;
};

class RemoteFailureTest : public RemoteManagerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteFailureTest, AFailedDownloadIsLoggedOnceAndOpensNothing) {
    const FailureCase& failure = GetParam();
    SystemLanguage::SetOverride("English");
    // Held by pointer because only rows with a route need a server. Declared outside the branch,
    // it lives until the test body ends and so outlasts the download.
    std::unique_ptr<LocalHttpServer> server;
    std::string url;
    if (failure.route) {
        server = std::make_unique<LocalHttpServer>(failure.route);
        url = server->Url("/country.txt");
    } else {
        // A port that refuses connections makes the attempt fail by itself, without waiting for a
        // time-out.
        url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort()) + "/country.txt";
    }
    RemoteManager* remote = RemoteManager::Instance();
    ASSERT_NE(remote, nullptr);
    // StartCheck calls Instance again and gets this same object, so the shorter time-out is in
    // place before Create starts the download.
    if (failure.timeoutSeconds > 0) remote->timeoutSeconds = failure.timeoutSeconds;
    StartCheck(url);

    int64_t frames = RunUntilCheckEnded();

    Lines lines = Log::Lines();
    // Stops the test when the count is wrong, since both lines are indexed below.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "Country Code: US");
    const std::string prefix = "Network Error: ";
    ASSERT_TRUE(lines[1].starts_with(prefix)) << lines[1];
    // The search starts behind the prefix, at position 15, so the words "Network Error: " cannot
    // supply the match themselves.
    if (failure.isErrorPart)
        EXPECT_NE(lines[1].find(failure.error, prefix.size()), std::string::npos) << lines[1];
    else
        EXPECT_EQ(lines[1], prefix + failure.error);
    // Shows that the download does not block the game: while the silent server is waited on for
    // 0.5 s, at least 10 frames must still have run.
    EXPECT_GE(frames, failure.minFrames);
    EXPECT_FALSE(IsPanelShown());
    // No retry follows.
    Simulate(1.0f);
    EXPECT_EQ(Log::Lines().size(), 2u);
}

// 50 x 1024 x 1024 = 52,428,800 bytes, which is 800 times the 65,536 bytes named in the expected
// error.
constexpr size_t kFiftyMegabytes = 50u * 1024 * 1024;

// BinaryBody passes the length 5 explicitly; built from the literal alone, the string would end at
// the zero byte and hold just "US", which is plain text. The two fifty-megabyte rows differ only
// in Stream's second argument, and both must end with the same size error.
INSTANTIATE_TEST_SUITE_P(
    Failures, RemoteFailureTest,
    ::testing::Values(
        FailureCase{"NotFound", [](const std::string&) { return ServerReply::Status(404, "Not Found"); },
                    "HTTP/1.1 404 Not Found", false, 1},
        FailureCase{"RefusedPort", nullptr, "onnect", true, 1},
        // A server that accepts and never answers runs into the manager's time-out (short here, so
        // the test stays quick); the game's frames go on meanwhile.
        FailureCase{"ServerNeverAnswers", [](const std::string&) { return ServerReply::Silent(); },
                    "timed out", true, 10, 0.5f},
        FailureCase{"BinaryBody",
                    [](const std::string&) { return ServerReply::Text(std::string("US\0DE", 5)); },
                    "response body is not text", false, 1},
        FailureCase{"FiftyMegabytesAnnounced",
                    [](const std::string&) { return ServerReply::Stream(kFiftyMegabytes, true); },
                    "response body exceeds 65536 bytes", false, 1},
        FailureCase{"FiftyMegabytesStreamed",
                    [](const std::string&) { return ServerReply::Stream(kFiftyMegabytes, false); },
                    "response body exceeds 65536 bytes", false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteManagerTest, AnAddressWithoutASchemeIsFetchedOverHttpsNeverInPlainText) {
    SystemLanguage::SetOverride("English");
    LocalHttpServer server([](const std::string&) { return ServerReply::Text("US"); });
    // Put together by hand so that the address has no scheme in front of the host.
    StartCheck("127.0.0.1:" + std::to_string(server.Port()) + "/country.txt");

    RunUntilCheckEnded();

    EXPECT_TRUE(HasLineStartingWith("Network Error: "));
    EXPECT_FALSE(Log::Contains("Success Download Text"));
    EXPECT_FALSE(IsPanelShown());
    // A TLS handshake reaches this plain HTTP server as bytes that are not an HTTP request.
    // Counting such a connection shows that HTTPS was really tried, where the error line alone
    // would also fit a request that never went out.
    EXPECT_GE(server.NonHttpConnections(), 1) << "the request went out in plain text";
}

}  // namespace
}  // namespace scramble
