/*
 * Runs the remote configuration download over real loopback connections, with a local server
 * scripted per path to answer, close, stall or cut its reply. BlockingFetch returns once its
 * result has been delivered, while FetchAttempts needs Start and then repeated Step calls until
 * one returns true. The last route is a component that fetches through hooks, hands the body to
 * the JSON reader and keeps the id it finds. The shared rule is that an HTTP answer ends the
 * fetch, whereas a connection that fails, times out or breaks off is tried up to three times.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/sdk/remote_config_component.hpp"
#include "services/remote_config/fetch_attempts.hpp"
#include "services/remote_config/remote_config_hooks.hpp"
#include "support/loopback_http_server.hpp"

using engine::HttpClient;
using engine::HttpOptions;
using engine::SdkLog;
using engine::SdkLogLevel;
using test_support::LoopbackHttpServer;
using test_support::LoopbackReply;

namespace {

// What the callback was given. A code of -1 means success with the body as message, 0 means the
// network failed on every attempt, and other codes are the HTTP status.
struct Delivery {
    std::int32_t code;
    std::string message;
};

class FetchTest : public ::testing::Test {
protected:
    // Short limits keep the silent cases quick: three attempts that all time out take about 0.9 s.
    static HttpOptions Options() {
        HttpOptions o;
        o.connectTimeout = std::chrono::milliseconds(300);
        o.totalTimeout = std::chrono::milliseconds(300);
        return o;
    }

    // The callback has run by the time this returns, so a test can look at deliveries straight
    // away.
    void Fetch(const std::string& url) {
        BlockingFetch(
            client, url,
            [this](const Response& r) {
                deliveries.push_back({r.errorCode(), r.message()});
            },
            log);
    }

    // Declaration order matters: the log writes into debugLines, and members are destroyed in
    // reverse, so the client goes first, while the server, the log and both lists still exist.
    std::vector<Delivery> deliveries;
    std::vector<std::string> debugLines;
    SdkLog log{[this](SdkLogLevel level, std::string_view text) {
        if (level == SdkLogLevel::Debug) debugLines.emplace_back(text);
    }};
    LoopbackHttpServer server;
    HttpClient client{Options()};
};

}  // namespace

TEST_F(FetchTest, EachOutcomeIsDeliveredOnceAndOnlyNetworkFailuresAreRetried) {
    // For 404 and 400 the message is one of these fixed texts instead of the status line and body
    // used for other statuses. The "ignored" body scripted for /missing must not show up.
    const std::string k404 =
        "Provided App ID not found. Please double check the App ID for this platform or contact your Publish "
        "Manager";
    const std::string k400 =
        "App ID not provided or is wrong. You may be ok with that as long as you don't publish for this "
        "platform.";
    // The hits field is the number of requests the server must have seen, which tells a retried
    // fetch from one that ended at its first answer.
    struct Case {
        const char* path;
        std::vector<LoopbackReply> replies;
        Delivery expected;
        int hits;
    };
    // In /late two silent replies cost 300 ms each and the third succeeds, giving code -1 after 3
    // hits. A 500 or 503 is still an answer, so it counts one hit. A body cut short counts as a
    // network failure even though the reply had begun, hence 3 hits for /cut.
    const Case cases[] = {
        {"/ok", {LoopbackReply::Ok(R"({"res":{}})")}, {-1, R"({"res":{}})"}, 1},
        {"/missing", {LoopbackReply::Status(404, "ignored")}, {404, k404}, 1},
        {"/bad", {LoopbackReply::Status(400)}, {400, k400}, 1},
        {"/broken",
         {LoopbackReply::Status(500, "oops")},
         {500, "HTTP/1.1 500 Internal Server Error (oops)"},
         1},
        {"/busy", {LoopbackReply::Status(503, "")}, {503, "HTTP/1.1 503 Service Unavailable ()"}, 1},
        {"/flaky", {LoopbackReply::Close(), LoopbackReply::Ok("second time")}, {-1, "second time"}, 2},
        {"/late",
         {LoopbackReply::Never(), LoopbackReply::Never(), LoopbackReply::Ok("third")},
         {-1, "third"},
         3},
        {"/down", {LoopbackReply::Close()}, {0, "NETWORK_ERROR"}, 3},
        {"/silent", {LoopbackReply::Never()}, {0, "NETWORK_ERROR"}, 3},
        {"/cut", {LoopbackReply::Truncated("{\"res\":")}, {0, "NETWORK_ERROR"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The fixture's lists live across the whole table, so without clearing them the size
        // checks below would count earlier cases.
        deliveries.clear();
        debugLines.clear();
        server.Script(c.path, c.replies);
        auto start = std::chrono::steady_clock::now();
        Fetch(server.Url(c.path));
        // Three 300 ms timeouts at most; the frame loop is blocked only that long.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_EQ(deliveries[0].code, c.expected.code);
        EXPECT_EQ(deliveries[0].message, c.expected.message);
        EXPECT_EQ(server.Hits(c.path), c.hits);
        // The address is logged once per fetch, not once per attempt: the cases with three hits
        // expect a single line too.
        ASSERT_EQ(debugLines.size(), 1u);
        EXPECT_EQ(debugLines[0], "Fetching url: " + server.Url(c.path));
    }
}

TEST_F(FetchTest, ClosedPortGivesNetworkErrorAfterThreeAttempts) {
    const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/cfg";
    FetchAttempts fetch(
        client, url,
        [this](const Response& r) {
            deliveries.push_back({r.errorCode(), r.message()});
        },
        log);
    // Start comes before the first Step. Step returns false while work remains, and WaitForAttempt
    // blocks in between, so this loop needs no polling of its own.
    fetch.Start();
    while (!fetch.Step()) fetch.WaitForAttempt();
    EXPECT_EQ(fetch.Attempts(), 3);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].code, 0);
    EXPECT_EQ(deliveries[0].message, "NETWORK_ERROR");
    EXPECT_TRUE(fetch.Step());  // finished: nothing more is delivered
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(FetchTest, PolledFetchDeliversInALaterFrame) {
    server.Script("/cfg", {LoopbackReply::Close(), LoopbackReply::Ok("body")});
    FetchAttempts fetch(
        client, server.Url("/cfg"),
        [this](const Response& r) {
            deliveries.push_back({r.errorCode(), r.message()});
        },
        log);
    fetch.Start();
    EXPECT_FALSE(fetch.Step());  // nothing has moved before the client is polled
    int frames = 0;
    // Step only looks at what has arrived; Poll is what moves the transfer. The frame cap, at
    // least five seconds with the 1 ms sleep, makes a stuck fetch fail the test instead of hanging
    // it.
    while (!fetch.Step() && frames < 5000) {
        client.Poll();  // once per frame, never blocking
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++frames;
    }
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].code, -1);
    EXPECT_EQ(deliveries[0].message, "body");
    EXPECT_EQ(fetch.Attempts(), 2);
}

TEST_F(FetchTest, ComponentFetchesAppliesAndKeepsTheId) {
    server.Script("/vnappfirsttime", {LoopbackReply::Ok(R"({"res":{"s_id":"42","b_sound":false}})")});
    server.Script("/vnappeverytime", {LoopbackReply::Status(404)});
    engine::RemoteConfigStore store;
    JSONUtils reader(store, log);
    // The space, "&" and "=" are there to prove that values are percent-encoded: "ad&id=2" must
    // arrive as ad%26id%3D2, or it would split into two query parameters.
    engine::RemoteConfigSettings settings{server.Url("/"), "app 1", "ad&id=2", "Arena/1.0 (Linux)"};
    engine::RemoteConfigComponent component(settings, MakeRemoteConfigHooks(client, reader, log), log);

    ASSERT_TRUE(component.FetchConfiguration(engine::RemoteConfigKind::FirstLaunch));
    EXPECT_EQ(component.ConfigurationId(), "42");
    EXPECT_EQ(component.LastErrorCode(), -1);
    EXPECT_EQ(store.Find<bool>("B_SOUND"), false);
    ASSERT_EQ(server.Targets("/vnappfirsttime").size(), 1u);
    EXPECT_EQ(server.Targets("/vnappfirsttime")[0],
              "/vnappfirsttime?cv=V2&ai=app%201&di=ad%26id%3D2&ua=Arena%2F1.0%20%28Linux%29&sv=2.2.0");

    // A failed fetch keeps the id already applied.
    ASSERT_TRUE(component.FetchConfiguration(engine::RemoteConfigKind::EveryLaunch));
    // FetchConfiguration returned true for this 404 as well, so its result does not tell whether
    // the server accepted the request. The error code does.
    EXPECT_EQ(component.LastErrorCode(), 404);
    EXPECT_EQ(component.ConfigurationId(), "42");
}

// The start-up fetch waits for the server at most its deadline across all attempts, whatever the server
// does: a silent server, or one that drips its body, ends in the network failure, delivered once.
TEST_F(FetchTest, TheBlockingFetchEndsByItsDeadlineWhateverTheServerDoes) {
    HttpClient patient{HttpOptions{}};  // the client's own limits: 10 s a request
    const std::vector<LoopbackReply> slow[] = {{LoopbackReply::Never()},
                                               {LoopbackReply::Stall(std::string(4096, 'x'))}};
    for (const auto& replies : slow) {
        server.Script("/cfg", replies);
        deliveries.clear();
        const auto start = std::chrono::steady_clock::now();
        // The client's own limits are far longer than three seconds, so only the 300 ms deadline
        // passed here can end the call in time.
        BlockingFetch(
            patient, server.Url("/cfg"),
            [this](const Response& r) {
                deliveries.push_back({r.errorCode(), r.message()});
            },
            log, std::chrono::milliseconds(300));
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_EQ(deliveries[0].code, 0);
        EXPECT_EQ(deliveries[0].message, "NETWORK_ERROR");
        // Generous: the point is 0.3 s rather than the 10 s a request may take.
        EXPECT_LT(took, std::chrono::seconds(3));
    }
    EXPECT_EQ(kBlockingFetchDeadline, std::chrono::milliseconds(5000));
}
