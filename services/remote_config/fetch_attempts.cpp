/*
 * Fetches a URL with a limited number of attempts and hands the outcome to a deliverer.
 * FetchAttempts is a small state machine: Start sends the first request, and each Step either
 * finds it still running, sends the next or delivers a response. BlockingFetch drives it on the
 * calling thread, waiting between steps until one overall deadline.
 */
#include "services/remote_config/fetch_attempts.hpp"

#include <string_view>

namespace {

// The server's own meanings of these statuses, which say more than a status line would.
std::string_view FixedErrorText(long status) {
    switch (status) {
        case 400:
            return "App ID not provided or is wrong. You may be ok with that as long as you don't publish "
                   "for this "
                   "platform.";
        case 404:
            return "Provided App ID not found. Please double check the App ID for this platform or contact "
                   "your "
                   "Publish Manager";
        default:
            return {};
    }
}

}  // namespace

// Statuses 400 and 404 get the fixed text; others combine error and body, so error "E" with body
// "B" reads "E (B)".
Response BuildResponseFromError(const engine::HttpRequest& request) {
    auto code = static_cast<std::int32_t>(request.StatusCode());
    std::string_view fixed = FixedErrorText(request.StatusCode());
    if (!fixed.empty()) return Response(code, std::string(fixed));
    return Response(code, engine::FormatLog("{0} ({1})", request.Error(), request.Body()));
}

// The client and log are kept as pointers and must outlive this object.
FetchAttempts::FetchAttempts(engine::HttpClient& client, std::string url, HTTPResponseDeliverer deliverer,
                             engine::SdkLog& log)
    : client_(&client), url_(std::move(url)), deliverer_(std::move(deliverer)), log_(&log) {}

void FetchAttempts::Start() {
    if (attempts_ > 0 || finished_) return;
    log_->Debug("Fetching url: {0}", url_);
    SendAttempt();
}

void FetchAttempts::SendAttempt() {
    ++attempts_;
    request_ = client_->Get(url_);
    request_.Send();
}

// Only a network failure is retried, at once and without a pause. An HTTP error status is still an
// answer from the server, so it is delivered and ends the fetch.
bool FetchAttempts::Step() {
    if (finished_) return true;
    if (!request_.IsDone()) return false;
    if (request_.IsNetworkError()) {
        request_.Release();
        if (attempts_ < kMaxAttempts) {
            SendAttempt();
            return false;
        }
        Deliver(Response(Response::kNetworkFailure, kNetworkError));
        return true;
    }
    // The response is built from the request's status and body, so the release has to come after
    // it.
    Deliver(request_.IsHttpError() ? BuildResponseFromError(request_) : Response(request_.Body()));
    request_.Release();
    return true;
}

void FetchAttempts::WaitForAttempt() {
    request_.Wait();
}

bool FetchAttempts::WaitForAttemptUntil(std::chrono::steady_clock::time_point deadline) {
    return request_.WaitUntilTrue(deadline);
}

void FetchAttempts::GiveUp() {
    if (finished_) return;
    request_.Release();  // cancels the transfer
    Deliver(Response(Response::kNetworkFailure, kNetworkError));
}

void FetchAttempts::Deliver(const Response& response) {
    // Set before the call, so a deliverer that calls back into Step or GiveUp finds the fetch
    // finished and cannot trigger a second delivery.
    finished_ = true;
    if (deliverer_) deliverer_(response);
}

void BlockingFetch(engine::HttpClient& client, const std::string& url, const HTTPResponseDeliverer& deliverer,
                   engine::SdkLog& log, std::chrono::milliseconds deadline) {
    // Computed once and shared by all attempts: with a 5000 ms deadline, a first attempt that
    // fails after 3000 ms leaves 2000 ms for the rest. The steady clock keeps changes to the
    // system time out of it.
    const auto until = std::chrono::steady_clock::now() + deadline;
    FetchAttempts fetch(client, url, deliverer, log);
    fetch.Start();
    while (!fetch.Step()) {
        if (!fetch.WaitForAttemptUntil(until)) {
            log.Warning("Fetching url: no answer within {0} ms over {1} attempt(s); going on without it",
                        std::to_string(deadline.count()), std::to_string(fetch.Attempts()));
            fetch.GiveUp();
            return;
        }
    }
}
