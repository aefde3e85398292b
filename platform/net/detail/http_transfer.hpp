#pragma once
// Internal state shared by HttpClient and HttpRequest: one libcurl easy handle per request, one multi handle
// per client. Not part of the engine's interface.
#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_options.hpp"

namespace engine::detail {

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};

struct HttpClientCore;

struct HttpTransfer {
    HttpTransfer(HttpClientCore* owner, std::string address);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Ends the request with a network error that never reached the transport.
    void Fail(std::string message);
    // Records libcurl's outcome once the multi handle reports the transfer finished.
    void Finish(CURLcode result);

    HttpClientCore* core;  // null once the client is gone
    std::string url;
    std::unique_ptr<CURL, CurlEasyDeleter> easy;
    std::string body;
    std::string statusLine;
    std::string error;
    std::size_t maxBodyBytes = 0;
    long status = 0;
    std::uint64_t userData = 0;
    bool sent = false;
    bool inFlight = false;
    bool done = false;
    bool networkError = false;
    bool httpError = false;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct HttpClientCore {
    explicit HttpClientCore(HttpOptions opts);
    ~HttpClientCore();
    HttpClientCore(const HttpClientCore&) = delete;
    HttpClientCore& operator=(const HttpClientCore&) = delete;

    // Configures the transfer's easy handle and hands it to the multi handle.
    void Start(HttpTransfer& transfer);
    // Removes a transfer from the multi handle (cancel); it stays registered.
    void Cancel(HttpTransfer& transfer);
    // One non-blocking step of every transfer, then collects the finished ones.
    void Pump();
    // Blocks until transfer is done.
    void WaitFor(HttpTransfer& transfer);
    // Blocks until transfer is done or `deadline` has passed; true when done.
    bool WaitUntilTrue(HttpTransfer& transfer, std::chrono::steady_clock::time_point deadline);

    void Register(HttpTransfer* transfer) { live.push_back(transfer); }
    void Unregister(HttpTransfer* transfer);

    HttpOptions options;
    bool globalInitOk = false;
    std::unique_ptr<CURLM, CurlMultiDeleter> multi;
    std::string startupError;  // why multi is missing, if it is
    std::vector<HttpTransfer*> live;
    std::size_t inFlight = 0;
};

}  // namespace engine::detail
