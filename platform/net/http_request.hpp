#pragma once
// One GET request made by an HttpClient. Create it with HttpClient::Get, Send it, then either Wait for it
// (blocking) or read IsDone after each HttpClient::Poll (once per frame). Exactly one of the outcome flags is
// set once it is done: IsNetworkError (no complete response: refused, timed out, cut short, too large) or
// IsHttpError (a complete response with status 400 or more), or neither (success). Move-only; destroying or
// releasing it cancels a transfer still under way.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

namespace detail {
struct HttpTransfer;
}

class HttpRequest {
public:
    HttpRequest();  // an empty request, as after Release
    HttpRequest(HttpRequest&&) noexcept;
    HttpRequest& operator=(HttpRequest&&) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // Starts the transfer; it progresses inside HttpClient::Poll or Wait. False if already sent or empty.
    // A request that cannot start (bad address, client gone) is done at once with a network error.
    bool Send();
    // Blocks the calling thread until the request is done (bounded by the client's timeouts). Returns at
    // once for a request that was never sent.
    void Wait();
    // Wait, but no later than `deadline`: true when the request is done (or was never sent).
    bool WaitUntilTrue(std::chrono::steady_clock::time_point deadline);

    bool IsValid() const { return transfer_ != nullptr; }
    bool IsSent() const;
    bool IsDone() const;
    bool IsNetworkError() const;
    bool IsHttpError() const;
    // The final response's status, 0 if none arrived.
    long StatusCode() const;
    // Why the request failed: the transport's message for a network error, the status line for an HTTP error
    // ("HTTP/1.1 500 Internal Server Error"); empty on success.
    const std::string& Error() const;
    // The downloaded body (also for an HTTP error, which often explains itself there).
    const std::string& Body() const;
    const std::string& Url() const;

    // Free for the owner: lets a caller that keeps many requests tell them apart.
    std::uint64_t UserData() const;
    void SetUserData(std::uint64_t value);

    // Frees the transfer; the request is empty afterwards.
    void Release();

private:
    friend class HttpClient;
    explicit HttpRequest(std::unique_ptr<detail::HttpTransfer> transfer);

    std::unique_ptr<detail::HttpTransfer> transfer_;
};

}  // namespace engine
