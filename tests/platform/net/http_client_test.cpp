/*
 * Checks how an HTTP client reports good replies, HTTP errors, transport failures, redirects,
 * cancellation and the loss of its client, against a loopback server whose paths are scripted with
 * canned replies. Most tests go through Fetch, which takes one request through Get, Send and Wait
 * and copies its result into an Outcome. The polling test drives its requests with repeated Poll
 * calls instead. Several expected values follow from the limits in QuickOptions, so a change there
 * has to be carried into the tests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/http_client.hpp"
#include "support/loopback_http_server.hpp"

using engine::HttpClient;
using engine::HttpOptions;
using engine::HttpRequest;
using test_support::LoopbackHttpServer;
using test_support::LoopbackReply;

namespace {

// Short limits so the failure cases end quickly; loopback answers in microseconds otherwise.
HttpOptions QuickOptions() {
    HttpOptions o;
    o.connectTimeout = std::chrono::milliseconds(500);
    o.totalTimeout = std::chrono::milliseconds(400);
    // 65536 bytes, the figure the oversized cases look for in the error text. Their 10 MiB replies
    // are far above it, and the longest other body is 1000 bytes.
    o.maxBodyBytes = 64 * 1024;
    // Loopback URLs are plain http, so with true here the redirect cases would be refused at the
    // first hop.
    o.redirectsHttpsOnly = false;
    o.maxRedirects = 3;
    return o;
}

// Copy of a finished request's results, filled by position in Fetch: swapping the two bools or the
// two strings here would still compile but mix up the values. errorContains holds the complete
// Error() text, in which the tests search for a fragment.
struct Outcome {
    bool networkError;
    bool httpError;
    long status;
    std::string errorContains;
    std::string body;
};

// Runs one GET to completion, blocking in Wait. Send is expected to return true even for an
// unusable URL, because such a failure is reported through the finished request's flags and error
// text, not through Send.
Outcome Fetch(HttpClient& client, const std::string& url) {
    HttpRequest request = client.Get(url);
    EXPECT_TRUE(request.Send());
    request.Wait();
    EXPECT_TRUE(request.IsDone());
    return {request.IsNetworkError(), request.IsHttpError(), request.StatusCode(), request.Error(),
            request.Body()};
}

}  // namespace

TEST(HttpClient, OutcomeOfEachKindOfServerReply) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool networkError;
        bool httpError;
        long status;
        const char* errorPart;  // expected inside Error(); "" means Error() is empty
        const char* body;       // expected body, or nullptr to skip
    };
    // A network error and an HTTP error exclude each other in these rows: a complete 404 or 500
    // reply is an HTTP error with a readable body, while a broken transfer is a network error. The
    // status survives a later failure, so a body that is cut off or stalls still reports 200,
    // whereas a connection that ends or times out with no reply reports 0.
    const Case cases[] = {
        {"ok", LoopbackReply::Ok("hello"), false, false, 200, "", "hello"},
        {"empty ok", LoopbackReply::Ok(""), false, false, 200, "", ""},
        {"not found", LoopbackReply::Status(404, "gone"), false, true, 404, "HTTP/1.1 404 Not Found", "gone"},
        {"server error", LoopbackReply::Status(500, "oops"), false, true, 500,
         "HTTP/1.1 500 Internal Server Error", "oops"},
        {"hang-up", LoopbackReply::Close(), true, false, 0, "Empty reply", nullptr},
        {"truncated", LoopbackReply::Truncated("partial"), true, false, 200, "transfer closed", nullptr},
        {"stalled body", LoopbackReply::Stall(std::string(1000, 'b')), true, false, 200, "timed out",
         nullptr},
        {"never answers", LoopbackReply::Never(), true, false, 0, "timed out", nullptr},
        {"huge, announced", LoopbackReply::Huge(10 * 1024 * 1024, true), true, false, 200, "65536-byte limit",
         nullptr},
        {"huge, unannounced", LoopbackReply::Huge(10 * 1024 * 1024, false), true, false, 200,
         "65536-byte limit", nullptr},
        {"redirect loop", LoopbackReply::RedirectTo(""), true, false, 302, "redirects", nullptr},
    };
    LoopbackHttpServer server;
    HttpClient client(QuickOptions());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string("/") + c.name;
        // Makes the case name usable as a URL path by turning spaces and commas into dashes:
        // "huge, announced" becomes "/huge--announced", and "redirect loop" becomes the
        // "/redirect-loop" whose hits are counted after the loop.
        for (char& ch : path) ch = ch == ' ' || ch == ',' ? '-' : ch;
        server.Script(path, {c.reply});
        auto start = std::chrono::steady_clock::now();
        Outcome out = Fetch(client, server.Url(path));
        // Nothing may hang: every case ends within a few multiples of the 400 ms total timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        // If this fails, the message shows the actual error text, which usually tells which kind
        // of failure took place.
        EXPECT_EQ(out.networkError, c.networkError) << out.errorContains;
        EXPECT_EQ(out.httpError, c.httpError);
        EXPECT_EQ(out.status, c.status);
        // An empty fragment needs its own branch: find("") matches at position 0 of any string, so
        // the search below would accept an unexpected error.
        if (std::string_view(c.errorPart).empty()) {
            EXPECT_EQ(out.errorContains, "");
        } else {
            EXPECT_NE(out.errorContains.find(c.errorPart), std::string::npos) << out.errorContains;
        }
        // Skipped for null, which must not reach the comparison with a std::string. Those rows
        // leave open how much of a failed transfer's body is kept.
        if (c.body) {
            EXPECT_EQ(out.body, c.body);
        }
    }
    // The redirect loop stops after the limit: the first request and three redirects.
    EXPECT_EQ(server.Hits("/redirect-loop"), 4);
}

// Fetches the same redirect with a permissive and a strict client. Both share one server, so its
// hit counts add up over the two fetches.
TEST(HttpClient, RedirectsAreFollowedOnlyWhereAllowed) {
    LoopbackHttpServer server;
    server.Script("/old", {LoopbackReply::RedirectTo("/new")});
    server.Script("/new", {LoopbackReply::Ok("moved here")});

    HttpClient lenient(QuickOptions());
    Outcome followed = Fetch(lenient, server.Url("/old"));
    EXPECT_FALSE(followed.networkError);
    EXPECT_EQ(followed.body, "moved here");

    // By default only https targets are followed, so a plain-http redirect ends the request.
    HttpOptions strict = QuickOptions();
    strict.redirectsHttpsOnly = true;
    HttpClient client(strict);
    Outcome refused = Fetch(client, server.Url("/old"));
    EXPECT_TRUE(refused.networkError);
    // The one hit comes from the lenient client's fetch. A second would mean the strict client had
    // contacted the target before giving up.
    EXPECT_EQ(server.Hits("/new"), 1);
}

TEST(HttpClient, RefusedConnectionAndBadAddressesAreNetworkErrors) {
    HttpClient client(QuickOptions());
    // The last URL is given an explicit length of 19: 17 characters up to the final slash, then a
    // NUL and an x. Without the length the string would end at the NUL and become an ordinary
    // address.
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/x",
        "",
        "not a url at all",
        "ftp://127.0.0.1/file",
        std::string("http://127.0.0.1/\0x", 19),
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        Outcome out = Fetch(client, url);
        EXPECT_TRUE(out.networkError);
        EXPECT_FALSE(out.httpError);
        EXPECT_FALSE(out.errorContains.empty());
    }
}

TEST(HttpClient, PolledRequestsCompleteOnlyThroughPoll) {
    LoopbackHttpServer server;
    server.Script("/fast", {LoopbackReply::Ok("quick")});
    server.Script("/never", {LoopbackReply::Never()});
    HttpOptions options = QuickOptions();
    // Longer than the usual 400 ms, so that the unanswered request does not run into its own
    // timeout while the loop below waits for the fast one.
    options.totalTimeout = std::chrono::milliseconds(1500);
    HttpClient client(options);

    HttpRequest fast = client.Get(server.Url("/fast"));
    HttpRequest never = client.Get(server.Url("/never"));
    fast.SetUserData(7);
    fast.Send();
    never.Send();
    EXPECT_EQ(client.InFlight(), 2u);
    EXPECT_FALSE(fast.IsDone());  // nothing advances between polls

    // A frame loop: poll, then look at the flags.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline keeps a request that never completes from hanging the test; the assertion after
    // the loop then reports it.
    while (!fast.IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fast.IsDone());
    EXPECT_EQ(fast.Body(), "quick");
    EXPECT_EQ(fast.UserData(), 7u);
    EXPECT_FALSE(never.IsDone());
    // A completed request leaves the in-flight count although its handle is still held and its
    // body still readable.
    EXPECT_EQ(client.InFlight(), 1u);

    // Releasing a request under way cancels it.
    never.Release();
    EXPECT_EQ(client.InFlight(), 0u);
    // After Release the handle stays harmless to call: it reports itself invalid, refuses to send
    // and gives an empty body.
    EXPECT_FALSE(never.IsValid());
    EXPECT_FALSE(never.Send());
    EXPECT_EQ(never.Body(), "");
}

TEST(HttpClient, RequestsOutliveTheirClientSafely) {
    LoopbackHttpServer server;
    server.Script("/never", {LoopbackReply::Never()});
    // Declared outside the inner block so that both handles are still alive when the client is
    // destroyed at its end. One has been sent by then and the other has not, which are the two
    // states checked below.
    HttpRequest underWay;
    HttpRequest unsent;
    {
        HttpClient client(QuickOptions());
        underWay = client.Get(server.Url("/never"));
        unsent = client.Get(server.Url("/never"));
        underWay.Send();
    }
    EXPECT_TRUE(underWay.IsDone());
    EXPECT_TRUE(underWay.IsNetworkError());
    EXPECT_NE(underWay.Error().find("closed"), std::string::npos);
    // Sending after the client is gone is still accepted once, but the request finishes at once as
    // a network error, with no Poll or Wait needed.
    EXPECT_TRUE(unsent.Send());
    EXPECT_TRUE(unsent.IsDone());
    EXPECT_TRUE(unsent.IsNetworkError());
    unsent.Wait();                // returns at once
    EXPECT_FALSE(unsent.Send());  // only once
}

TEST(HttpClient, SendsUserAgentAndSanitisesLimits) {
    LoopbackHttpServer server;
    server.Script("/ua", {LoopbackReply::Ok("x")});
    HttpOptions options = QuickOptions();
    options.userAgent = "ArenaTest/1.0";
    HttpClient client(options);
    Fetch(client, server.Url("/ua"));
    EXPECT_NE(server.LastHeaders("/ua").find("User-Agent: ArenaTest/1.0"), std::string::npos);

    // Zero and negative limits are replaced by the defaults, so the expected values come from a
    // default-constructed HttpOptions and stay right if the defaults change.
    HttpOptions zero;
    zero.connectTimeout = std::chrono::milliseconds(0);
    zero.totalTimeout = std::chrono::milliseconds(-5);
    zero.maxBodyBytes = 0;
    zero.lowSpeedTime = std::chrono::seconds(0);
    HttpOptions fixed = HttpClient(zero).Options();
    EXPECT_EQ(fixed.connectTimeout, HttpOptions{}.connectTimeout);
    EXPECT_EQ(fixed.totalTimeout, HttpOptions{}.totalTimeout);
    EXPECT_EQ(fixed.maxBodyBytes, HttpOptions{}.maxBodyBytes);
    EXPECT_EQ(fixed.lowSpeedTime, HttpOptions{}.lowSpeedTime);
}
