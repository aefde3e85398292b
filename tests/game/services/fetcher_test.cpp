// The fetcher against a real HTTP server on loopback: its host object, the blocking and the per-frame
// fetch, and the start-up fetch of the remote configuration.
#include <gtest/gtest.h>

#include <chrono>

#include "game/services/sdk_fixture.hpp"
#include "services/remote_config/fetcher.hpp"
#include "support/loopback_http_server.hpp"

using test_support::LoopbackHttpServer;
using test_support::LoopbackReply;

namespace {

struct Delivery {
    // -1 for success, the HTTP status for an error reply, and 0 when no usable reply arrived at
    // all.
    std::int32_t code;
    // The reply's body on success, otherwise the error text.
    std::string message;
    bool operator==(const Delivery&) const = default;
};

class FetcherTest : public test::SdkFixture {
protected:
    // Only settings are changed here. Each test calls Start itself, because the services take the
    // settings when they are made. The short limits keep the test with the silent server quick.
    FetcherTest() {
        settings.http.connectTimeout = std::chrono::milliseconds(300);
        settings.http.totalTimeout = std::chrono::milliseconds(300);
    }
    // Members are destroyed before the base class, so leaving the stop to the base destructor
    // would tear down the services after the server had gone. The base's own Stop then finds no
    // engine and returns.
    ~FetcherTest() override { Stop(); }  // while the server still answers

    // Copies code and message out of the response during the callback, so nothing refers to the
    // response afterwards.
    HTTPResponseDeliverer Collect() {
        return [this](const Response& r) { deliveries.push_back({r.errorCode(), r.message()}); };
    }

    // Runs frames until something was delivered, for at most a few seconds of real time.
    int FramesUntilDelivered() {
        // Real time is measured because the server is real, while the engine's clock is simulated
        // and says nothing about how long a reply takes.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int frames = 0;
        while (deliveries.empty() && std::chrono::steady_clock::now() < give_up) {
            engine->Tick();
            ++frames;
        }
        return frames;
    }

    LoopbackHttpServer server;
    std::vector<Delivery> deliveries;
};

}  // namespace

TEST_F(FetcherTest, BlockingFetchDeliversEachOutcomeOnceOnOneHiddenPersistentHost) {
    Start();
    server.Script("/missing", {LoopbackReply::Status(404)});
    server.Script("/broken", {LoopbackReply::Status(500, "oops")});
    // The first connection is closed without a reply and the second succeeds, which makes the
    // fetcher try again within one fetch.
    server.Script("/flaky", {LoopbackReply::Close(), LoopbackReply::Ok("{\"res\":{}}")});

    Fetcher::BlockingFetch(server.Url("/missing"), Collect());
    Fetcher::BlockingFetch(server.Url("/broken"), Collect());
    Fetcher::BlockingFetch(server.Url("/flaky"), Collect());
    // Nothing listens on this port, so the connection itself fails.
    Fetcher::BlockingFetch("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/x",
                           Collect());
    ASSERT_EQ(deliveries.size(), 4u);
    EXPECT_EQ(deliveries[0], (Delivery{404,
                                       "Provided App ID not found. Please double check the App ID for this "
                                       "platform or contact your Publish Manager"}));
    EXPECT_EQ(deliveries[1].code, 500);
    EXPECT_TRUE(deliveries[1].message.ends_with(" (oops)")) << deliveries[1].message;
    EXPECT_EQ(deliveries[2], (Delivery{-1, "{\"res\":{}}"}));
    // Two requests but a single delivery: the failed attempt is not reported to the caller.
    EXPECT_EQ(server.Hits("/flaky"), 2);
    EXPECT_EQ(deliveries[3], (Delivery{0, "NETWORK_ERROR"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "Fetching url: " + server.Url("/missing")));

    Fetcher& host = Fetcher::SpawnInstanceIfNeeded();
    EXPECT_EQ(host.Obj().Name(), "Varnock Games SYSTEM OBJECT Fetcher");
    EXPECT_TRUE(host.Obj().HasFlag(engine::kObjectHideInDump));
    EXPECT_EQ(host.Obj().GetScene(), &engine->Scenes().Persistent());
    // Four fetches and the explicit call above all share one host object.
    EXPECT_EQ(engine::FindAll<Fetcher>().size(), 1u);
}

TEST_F(FetcherTest, FetchRunsAcrossFramesAndDeliversInALaterOne) {
    Start();
    server.Script("/config", {LoopbackReply::Close(), LoopbackReply::Ok("body")});
    Fetcher::Fetch(server.Url("/config"), Collect());
    // Nothing may be delivered inside the Fetch call itself; the result needs frames to run.
    EXPECT_TRUE(deliveries.empty());
    EXPECT_GT(FramesUntilDelivered(), 0);
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{-1, "body"}}));
    EXPECT_EQ(server.Hits("/config"), 2);

    // FramesUntilDelivered returns at once while an old delivery is still in the list.
    deliveries.clear();
    // The server accepts the request but stays silent, so the fetch ends through the 300 ms limits
    // and reports the same error as a failed connection.
    server.Script("/silent", {LoopbackReply::Never()});
    Fetcher::Fetch(server.Url("/silent"), Collect());
    FramesUntilDelivered();
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{0, "NETWORK_ERROR"}}));
    // Further frames would reveal a second delivery of the same result.
    engine->RunFrames(5);
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(FetcherTest, StartUpFetchesTheConfigurationOnlyWhenAServerIsSet) {
    server.Script("/vnappfirsttime",
                  {LoopbackReply::Ok(R"({"res":{"s_id":"42","b_sound":true,"i_lives":3}})")});
    server.Script("/vnappeverytime", {LoopbackReply::Ok(R"({"res":{"s_id":"43"}})")});
    Start();  // no server set
    EXPECT_EQ(services->RemoteConfig(), nullptr);
    EXPECT_EQ(server.Hits("/vnappfirsttime") + server.Hits("/vnappeverytime"), 0);

    Stop();
    std::filesystem::remove_all(folder);  // a first launch again
    // The settings outlive the stopped engine and are read again by the next Start.
    settings.remoteConfig.baseAddress = server.Url("");
    settings.remoteConfig.applicationId = "app 1";
    Start();
    ASSERT_NE(services->RemoteConfig(), nullptr);
    EXPECT_EQ(services->RemoteConfig()->ConfigurationId(), "42");
    // The server sent the key as "b_sound", but the value is found under its upper-case name.
    EXPECT_EQ(services->RemoteValues().Find<bool>("B_SOUND"), true);
    EXPECT_EQ(services->RemoteValues().Find<std::int64_t>("I_LIVES"), 3);
    ASSERT_EQ(server.Targets("/vnappfirsttime").size(), 1u);
    // The space in "app 1" must be percent-encoded in the query.
    EXPECT_NE(server.Targets("/vnappfirsttime")[0].find("ai=app%201"), std::string::npos);

    // The folder is kept this time, so the start is no longer a first launch and asks the other
    // address, which answers with "43".
    Restart();
    EXPECT_EQ(services->RemoteConfig()->ConfigurationId(), "43");
    EXPECT_EQ(server.Hits("/vnappfirsttime"), 1);
}
