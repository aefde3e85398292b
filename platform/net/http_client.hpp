#pragma once
// HTTP GET on libcurl for the whole run, with limits that keep any request from hanging the game (see
// HttpOptions). No threads: transfers advance inside Poll, which never blocks and which the frame loop calls
// once per frame, or inside HttpRequest::Wait for the blocking use at start-up. Completion is therefore
// always observed on the thread that polls. The client must outlive its requests' transfers; requests left
// when it is destroyed end with a network error.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/http_options.hpp"
#include "platform/net/http_request.hpp"

namespace engine {

namespace detail {
struct HttpClientCore;
}

class HttpClient {
public:
    explicit HttpClient(HttpOptions options = {});
    HttpClient(HttpClient&&) noexcept;
    HttpClient& operator=(HttpClient&&) noexcept;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // A GET request for url, not yet sent.
    HttpRequest Get(std::string url);
    // Advances every transfer without waiting and marks finished requests done. Cheap when idle.
    void Poll();
    // Requests sent and not yet done.
    std::size_t InFlight() const;
    const HttpOptions& Options() const;

private:
    std::unique_ptr<detail::HttpClientCore> core_;
};

}  // namespace engine
