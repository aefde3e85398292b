#pragma once
// The configuration fetch: a GET with up to three attempts, retrying only network failures, whose outcome is
// delivered exactly once as a Response. FetchAttempts is the step-by-step form that a frame routine drives
// (Start, then Step once per frame after the client's Poll); BlockingFetch runs the same steps to the end on
// the calling thread, for loading before the first scene.
#include <chrono>
#include <string>

#include "platform/net/http_client.hpp"
#include "platform/sdk/sdk_log.hpp"
#include "services/remote_config/response.hpp"

// The Response for a finished request that failed with an HTTP error: the status code and either the fixed
// text for that status or "<client error> (<body>)".
Response BuildResponseFromError(const engine::HttpRequest& request);

class FetchAttempts {
public:
    static constexpr int kMaxAttempts = 3;
    static constexpr const char* kNetworkError = "NETWORK_ERROR";

    FetchAttempts(engine::HttpClient& client, std::string url, HTTPResponseDeliverer deliverer,
                  engine::SdkLog& log);

    // Logs the fetch and sends the first attempt.
    void Start();
    // Looks at the current attempt without blocking: retries after a network failure, delivers otherwise.
    // True once the outcome has been delivered.
    bool Step();
    // Blocks until the current attempt is done.
    void WaitForAttempt();
    // Blocks until the current attempt is done or `deadline` passes; false when the deadline came first.
    bool WaitForAttemptUntil(std::chrono::steady_clock::time_point deadline);
    // Abandons the attempt under way and delivers the network failure, as if the attempts had run out.
    void GiveUp();

    bool IsFinished() const { return finished_; }
    int Attempts() const { return attempts_; }

private:
    void SendAttempt();
    void Deliver(const Response& response);

    engine::HttpClient* client_;
    std::string url_;
    HTTPResponseDeliverer deliverer_;
    engine::SdkLog* log_;
    engine::HttpRequest request_;
    int attempts_ = 0;
    bool finished_ = false;
};

// The whole blocking fetch, all attempts together, ends within this: the game's start waits for it, and
// a server that answers slowly must not hold the boot for the sum of every attempt's own limits.
inline constexpr std::chrono::milliseconds kBlockingFetchDeadline{5000};

// Fetches url now and returns once the outcome has been delivered, within `deadline`: when it passes,
// the attempt under way is abandoned and the network failure delivered.
void BlockingFetch(engine::HttpClient& client, const std::string& url, const HTTPResponseDeliverer& deliverer,
                   engine::SdkLog& log, std::chrono::milliseconds deadline = kBlockingFetchDeadline);
