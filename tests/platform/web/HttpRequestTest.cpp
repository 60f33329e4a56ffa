/*
 * Runs HttpRequest against a LocalHttpServer on the loopback address and checks how transfers end,
 * which limits and schemes apply, and what cancelling and shutting down do. Table rows describe a
 * server's behaviour and the expected HttpResult; AwaitLikeFrames polls the request to its end and
 * also checks that no single poll was slow. Tests about running requests first wait until the
 * server has counted the connection, since the transfer goes on while the test thread does other
 * things.
 */
#include "platform/web/HttpRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LocalHttpServer.h"
#include "platform/core/Log.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

using testing::LocalHttpServer;
using testing::ServerReply;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A frame polls IsDone once; it must come back at once however the transfer is going. The bound is
// generous: only a poll that waits on the network could come near it.
constexpr auto kLongestAllowedPoll = 50ms;

// When isDone is false the limit ran out and result is merely default-constructed, so callers
// assert isDone before they look at it.
struct Awaited {
    bool isDone = false;
    HttpResult result;
};

// Polls the request the way a timed sequence does, one short "frame" at a time, until it ends or
// `limit` passes, and fails the test if any single poll took long.
Awaited AwaitLikeFrames(const HttpRequest& request, std::chrono::duration<double> limit) {
    auto start = Clock::now();
    Clock::duration longestPoll{};
    Awaited awaited;
    for (;;) {
        auto before = Clock::now();
        awaited.isDone = request.IsDone();
        // Only the slowest poll is kept, so one check after the loop covers them all and a slow
        // poll is reported once.
        longestPoll = std::max(longestPoll, Clock::now() - before);
        // The answer is looked at before the clock, so a request that finishes on the last poll
        // still counts as done.
        if (awaited.isDone || Clock::now() - start > limit) break;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_LT(longestPoll, kLongestAllowedPoll);
    if (awaited.isDone) awaited.result = request.Result();
    return awaited;
}

// Waits for something that another thread brings about, such as a server counter going up. The
// condition is tried once more after the limit, so a change during the last sleep is not missed.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::duration<double> limit = 5s) {
    for (auto start = Clock::now(); Clock::now() - start < limit; std::this_thread::sleep_for(1ms))
        if (condition()) return true;
    return condition();
}

// The number left in the path equals the redirects still to come: "/hop/3" goes to 2, 1 and 0,
// three redirects, while "/hop/4" needs four. The path must begin with "/hop/", whose five
// characters are cut off, and go on with a number, or std::stoi throws on the server's thread.
ServerReply Hops(const std::string& path) {
    // "/hop/N" redirects to "/hop/N-1"; "/hop/0" is the destination.
    int left = std::stoi(path.substr(5));
    return left == 0 ? ServerReply::Text("arrived")
                     : ServerReply::Redirect("/hop/" + std::to_string(left - 1));
}

class WebTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
};

// ---------------------------------------------------------------------------------------------------
// How each kind of server behaviour ends a request

struct OutcomeCase {
    const char* name;
    /// Null: the request goes to a port where nothing listens.
    LocalHttpServer::Router route;
    const char* path = "/country.txt";
    // Shorter than the low-speed limit below, so in a row that sets neither, a stuck transfer
    // would end by the total time-out. The two silent-server rows set both values to choose which
    // limit strikes first.
    double totalTimeoutSeconds = 2;
    long lowSpeedSeconds = 5;
    // 64 * 1024 = 65536, the number the error text of the two huge-body rows has to quote.
    size_t maxBodyBytes = 64 * 1024;

    // From here on the defaults describe a plain success, so a row names only what differs from
    // it.
    bool isNetworkError = false;
    bool isHttpError = false;
    // Stays 200 in rows where the headers arrived and the body was then refused. It is 0 where no
    // response came at all, and 302 where following a redirect failed.
    long status = 200;
    /// The whole error text, or (with `isErrorPart`) a piece of curl's wording of it.
    std::string error = "";
    bool isErrorPart = false;
    std::string body = "";
};

// Names the row in failure messages instead of dumping its bytes.
const size_t kFiftyMegabytes = 50u * 1024 * 1024;

// Rows that fail leave body at its empty default, which means a partly received body must not show
// up in the result. The limit is tested from both sides: 8 bytes pass with a limit of 8, and 9 do
// not. The huge body comes once with its length announced and once without, where the excess can
// only be noticed by counting what arrives. The binary row passes a length of 5 because the string
// would otherwise end at its NUL.
const OutcomeCase kOutcomes[] = {
    {.name = "TextWithLineFeeds",
     .route = [](auto&) { return ServerReply::Text("US-FR\nDE\n"); },
     .body = "US-FR\nDE\n"},
    {.name = "CarriageReturnsAreKept",
     .route = [](auto&) { return ServerReply::Text("US-FR\r\nDE\r\n"); },
     .body = "US-FR\r\nDE\r\n"},
    {.name = "BodyEndedByClosingTheConnection",
     .route = [](auto&) { return ServerReply::Text("US\nFR", false); },
     .body = "US\nFR"},
    {.name = "EmptyBody", .route = [](auto&) { return ServerReply::Text(""); }},
    {.name = "NotFound",
     .route = [](auto&) { return ServerReply::Status(404, "Not Found"); },
     .isHttpError = true,
     .status = 404,
     .error = "HTTP/1.1 404 Not Found"},
    {.name = "ServiceUnavailable",
     .route = [](auto&) { return ServerReply::Status(503, "Service Unavailable"); },
     .isHttpError = true,
     .status = 503,
     .error = "HTTP/1.1 503 Service Unavailable"},
    {.name = "BinaryBody",
     .route = [](auto&) { return ServerReply::Text(std::string("US\0FR", 5)); },
     .isNetworkError = true,
     .error = "response body is not text"},
    {.name = "BodyExactlyAtTheLimit",
     .route = [](auto&) { return ServerReply::Text("12345678", false); },
     .maxBodyBytes = 8,
     .body = "12345678"},
    {.name = "BodyOneByteOverTheLimit",
     .route = [](auto&) { return ServerReply::Text("123456789", false); },
     .maxBodyBytes = 8,
     .isNetworkError = true,
     .error = "response body exceeds 8 bytes"},
    {.name = "HugeBodyAnnounced",
     .route = [](auto&) { return ServerReply::Stream(kFiftyMegabytes, true); },
     .isNetworkError = true,
     .error = "response body exceeds 65536 bytes"},
    {.name = "HugeBodyStreamedUnannounced",
     .route = [](auto&) { return ServerReply::Stream(kFiftyMegabytes, false); },
     .isNetworkError = true,
     .error = "response body exceeds 65536 bytes"},
    {.name = "SilentServerRunsIntoTheTotalTimeout",
     .route = [](auto&) { return ServerReply::Silent(); },
     .totalTimeoutSeconds = 0.5,
     .lowSpeedSeconds = 15,
     .isNetworkError = true,
     .status = 0,
     .error = "timed out",
     .isErrorPart = true},
    {.name = "SilentServerRunsIntoTheLowSpeedLimit",
     .route = [](auto&) { return ServerReply::Silent(); },
     .totalTimeoutSeconds = 15,
     .lowSpeedSeconds = 1,
     .isNetworkError = true,
     .status = 0,
     .error = "too slow",
     .isErrorPart = true},
    {.name = "NothingListening",
     .route = nullptr,
     .isNetworkError = true,
     .status = 0,
     .error = "connect",
     .isErrorPart = true},
    {.name = "RedirectsUpToTheLimitAreFollowed", .route = Hops, .path = "/hop/3", .body = "arrived"},
    {.name = "OneRedirectTooMany",
     .route = Hops,
     .path = "/hop/4",
     .isNetworkError = true,
     .status = 302,
     .error = "Maximum (3) redirects followed",
     .isErrorPart = true},
    {.name = "RedirectToAnotherProtocolIsRefused",
     .route = [](auto&) { return ServerReply::Redirect("ftp://127.0.0.1/country.txt"); },
     .isNetworkError = true,
     .status = 302,
     .error = "ftp",
     .isErrorPart = true},
};

// Taking only the parameter interface, not TestWithParam, lets the class share WebTest's SetUp
// without inheriting ::testing::Test twice.
class HttpOutcome : public WebTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(HttpOutcome, EndsWithTheRightResultWhileEveryPollReturnsAtOnce) {
    const OutcomeCase& row = GetParam();
    // Declared before the request so that it is destroyed after it: the client side is let go
    // first, and the server then joins its threads. It stays empty for the row in which nothing
    // listens.
    std::optional<LocalHttpServer> server;
    std::string url;
    if (row.route) {
        server.emplace(row.route);
        url = server->Url(row.path);
    } else {
        url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort()) + row.path;
    }
    HttpOptions options;
    // The test server speaks plain HTTP only, so without this the requests would be refused before
    // they connect.
    options.allowPlainHttp = true;
    options.totalTimeoutSeconds = row.totalTimeoutSeconds;
    options.lowSpeedSeconds = row.lowSpeedSeconds;
    options.maxBodyBytes = row.maxBodyBytes;

    auto request = HttpRequest::Get(url, options);
    // Five seconds beyond the request's own time-out, for example 5.5 s for a time-out of 0.5 s. A
    // request that never ends then fails the test instead of hanging it.
    Awaited awaited = AwaitLikeFrames(*request, std::chrono::duration<double>(row.totalTimeoutSeconds + 5));

    ASSERT_TRUE(awaited.isDone) << "no result within the time-out";
    const HttpResult& result = awaited.result;
    EXPECT_EQ(result.isNetworkError, row.isNetworkError) << result.error;
    EXPECT_EQ(result.isHttpError, row.isHttpError) << result.error;
    EXPECT_EQ(result.status, row.status);
    if (row.isErrorPart)
        EXPECT_NE(result.error.find(row.error), std::string::npos) << result.error;
    else
        EXPECT_EQ(result.error, row.error);
    // Compared for failed rows too, where it has to be empty.
    EXPECT_EQ(result.body, row.body);
}

INSTANTIATE_TEST_SUITE_P(Web, HttpOutcome, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// The limits a transfer applies

struct LimitCase {
    const char* name;
    // What the caller asks for; the effective values further down are what Effective must turn it
    // into.
    double connect, total;
    long redirects;
    double effectiveConnect, effectiveTotal;
    long effectiveRedirects;
};

TEST(HttpLimits, NoRequestWaitsLongerThanFifteenSecondsOrFollowsRedirectsWithoutEnd) {
    // A total of zero, below zero or above 15 becomes 15. A connect time of zero, or one longer
    // than the total, becomes the total: 10 with a total of 2 gives 2, and 0 with a total of 4
    // gives 4. Negative redirects become 0. These values matter because libcurl reads a time-out
    // of 0 as no limit of the caller's, and -1 redirects as unlimited.
    const LimitCase cases[] = {
        {"Defaults", 5, 15, 3, 5, 15, 3},         {"ShortOnesStay", 0.2, 0.5, 0, 0.2, 0.5, 0},
        {"TotalAboveTheCap", 5, 60, 3, 5, 15, 3}, {"TotalZero", 5, 0, 3, 5, 15, 3},
        {"TotalNegative", 5, -1, 3, 5, 15, 3},    {"ConnectLongerThanTotal", 10, 2, 3, 2, 2, 3},
        {"ConnectZero", 0, 4, 3, 4, 4, 3},        {"NegativeRedirectsMeanNone", 5, 15, -1, 5, 15, 0},
    };
    // Options nobody has touched must be bounded as well, and plain HTTP has to be asked for.
    EXPECT_EQ(HttpOptions{}.Effective().totalTimeoutSeconds, 15);
    EXPECT_LE(HttpOptions{}.connectTimeoutSeconds, 15);
    EXPECT_GT(HttpOptions{}.maxBodyBytes, 0u);
    EXPECT_FALSE(HttpOptions{}.allowPlainHttp);
    for (const LimitCase& c : cases) {
        HttpOptions options;
        options.connectTimeoutSeconds = c.connect;
        options.totalTimeoutSeconds = c.total;
        options.maxRedirects = c.redirects;
        HttpOptions effective = options.Effective();
        // Exact comparison of doubles works here because the expected values are the same literals
        // that went in, or the cap itself.
        EXPECT_EQ(effective.connectTimeoutSeconds, c.effectiveConnect) << c.name;
        EXPECT_EQ(effective.totalTimeoutSeconds, c.effectiveTotal) << c.name;
        EXPECT_EQ(effective.maxRedirects, c.effectiveRedirects) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------------
// Which addresses are fetched, and how

enum class Fetch { Refused, InPlainText, OverTls };

struct SchemeCase {
    const char* name;
    /// "{}" stands for "127.0.0.1:<port>".
    std::string address;
    // Set to true in the ftp and file rows to show that consent covers http alone, and in the row
    // without a scheme to show that it does not change the default to http.
    bool allowPlainHttp;
    Fetch fetch;
    // Looked at only when the row expects a refusal.
    const char* errorPart = "";
};

const SchemeCase kSchemes[] = {
    {"PlainHttpWithoutConsent", "http://{}/list", false, Fetch::Refused, "allowPlainHttp"},
    {"PlainHttpInCapitalsWithoutConsent", "HTTP://{}/list", false, Fetch::Refused, "allowPlainHttp"},
    {"PlainHttpWithConsent", "http://{}/list", true, Fetch::InPlainText},
    {"HttpsEvenWithConsent", "https://{}/list", true, Fetch::OverTls},
    {"NoSchemeMeansHttps", "{}/list", true, Fetch::OverTls},
    {"Ftp", "ftp://{}/list", true, Fetch::Refused, "unsupported scheme \"ftp\""},
    {"LocalFile", "file:///etc/hostname", true, Fetch::Refused, "unsupported scheme \"file\""},
};

class HttpScheme : public WebTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(HttpScheme, IsHttpsUnlessTheAddressSaysHttpAndPlainHttpIsAllowed) {
    const SchemeCase& row = GetParam();
    // Runs for the refused rows as well, so that a connection count of zero shows that nothing was
    // contacted.
    LocalHttpServer server([](auto&) { return ServerReply::Text("US"); });
    std::string url = row.address;
    // The file address has no placeholder and is used as it stands.
    if (size_t at = url.find("{}"); at != std::string::npos)
        url.replace(at, 2, "127.0.0.1:" + std::to_string(server.Port()));
    HttpOptions options;
    options.allowPlainHttp = row.allowPlainHttp;
    options.totalTimeoutSeconds = 2;

    auto request = HttpRequest::Get(url, options);

    if (row.fetch == Fetch::Refused) {
        // Refused before any connection, so the answer is there at the first poll.
        ASSERT_TRUE(request->IsDone());
        EXPECT_TRUE(request->Result().isNetworkError);
        EXPECT_NE(request->Result().error.find(row.errorPart), std::string::npos) << request->Result().error;
        // The refusal has to come from looking at the address, not from a connection that failed.
        EXPECT_EQ(server.Connections(), 0);
        return;
    }
    // The 2 s time-out set above plus 5 s of margin.
    Awaited awaited = AwaitLikeFrames(*request, 7s);
    ASSERT_TRUE(awaited.isDone);
    if (row.fetch == Fetch::InPlainText) {
        EXPECT_FALSE(awaited.result.isNetworkError) << awaited.result.error;
        EXPECT_EQ(awaited.result.body, "US");
    } else {
        // The test server speaks no TLS: it sees a handshake instead of a GET and hangs up.
        EXPECT_TRUE(awaited.result.isNetworkError);
        // Can be read without waiting: the server raises this count before it closes the
        // connection, and the close is what ends the request. Exactly one also shows that there
        // was no second attempt.
        EXPECT_EQ(server.NonHttpConnections(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Web, HttpScheme, ::testing::ValuesIn(kSchemes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Cancellation, shutdown and concurrency

HttpOptions PatientPlainHttp() {
    HttpOptions options;
    options.allowPlainHttp = true;
    // As long as the 15 s cap on the total time, so a request to a silent server stays unfinished
    // while a test works with it, instead of ending early as too slow.
    options.lowSpeedSeconds = 15;
    return options;
}

TEST_F(WebTest, DroppingAnUnfinishedRequestClosesItsConnection) {
    LocalHttpServer server([](auto&) { return ServerReply::Silent(); });
    auto request = HttpRequest::Get(server.Url("/list"), PatientPlainHttp());
    // Without this wait the request could be dropped before it ever connected, and there would be
    // no connection to see closed.
    ASSERT_TRUE(WaitUntil([&] { return server.Connections() == 1; }));

    request.reset();

    // The silent server keeps its side open far longer than this wait, so the count can rise only
    // because the client closed.
    EXPECT_TRUE(WaitUntil([&] { return server.ClosedByClient() == 1; }));
}

TEST_F(WebTest, ASilentServerDoesNotHoldUpAnotherRequest) {
    LocalHttpServer silent([](auto&) { return ServerReply::Silent(); });
    LocalHttpServer answering([](auto&) { return ServerReply::Text("FR"); });
    auto stuck = HttpRequest::Get(silent.Url("/list"), PatientPlainHttp());
    // Makes sure the stuck transfer is under way before the second one starts; otherwise the two
    // might not overlap.
    ASSERT_TRUE(WaitUntil([&] { return silent.Connections() == 1; }));

    auto other = HttpRequest::Get(answering.Url("/list"), PatientPlainHttp());
    Awaited awaited = AwaitLikeFrames(*other, 5s);

    ASSERT_TRUE(awaited.isDone);
    EXPECT_EQ(awaited.result.body, "FR");
    // Still running, so the other answer did not have to wait for this request to end.
    EXPECT_FALSE(stuck->IsDone());
}

TEST_F(WebTest, ShutdownEndsRunningRequestsAndALaterRequestStillWorks) {
    LocalHttpServer silent([](auto&) { return ServerReply::Silent(); });
    auto first = HttpRequest::Get(silent.Url("/a"), PatientPlainHttp());
    auto second = HttpRequest::Get(silent.Url("/b"), PatientPlainHttp());
    // Both transfers must be in progress, or Shutdown would have nothing to abort.
    ASSERT_TRUE(WaitUntil([&] { return silent.Connections() == 2; }));

    // Without the abort this would wait out the 15 s time-out; the bound only proves it did not.
    auto before = Clock::now();
    HttpRequest::Shutdown();
    EXPECT_LT(Clock::now() - before, 5s);

    for (const auto& request : {first, second}) {
        // Asked once, with no polling loop: the results have to be in place by the time Shutdown
        // returns.
        ASSERT_TRUE(request->IsDone());
        EXPECT_TRUE(request->Result().isNetworkError);
        EXPECT_NE(request->Result().error.find("shutting down"), std::string::npos)
            << request->Result().error;
    }

    LocalHttpServer answering([](auto&) { return ServerReply::Text("DE"); });
    // The temporary request lives until the end of this full expression, which covers the whole
    // wait, and the result comes back by value.
    Awaited awaited = AwaitLikeFrames(*HttpRequest::Get(answering.Url("/list"), PatientPlainHttp()), 5s);
    ASSERT_TRUE(awaited.isDone);
    EXPECT_EQ(awaited.result.body, "DE");
}

}  // namespace
}  // namespace scramble
