/*
 * Forwards calls to a heap-allocated HttpClientCore, whose address stays the same when the client
 * moves, so the transfers' pointers to it stay valid.
 */
#include "platform/net/http_client.hpp"

#include "platform/net/detail/http_transfer.hpp"

namespace engine {

HttpClient::HttpClient(HttpOptions options)
    : core_(std::make_unique<detail::HttpClientCore>(std::move(options))) {}
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;
HttpClient::~HttpClient() = default;

// On a moved-from client core_ is null; the request can still be made, and its Send ends in a
// network error.
HttpRequest HttpClient::Get(std::string url) {
    return HttpRequest(std::make_unique<detail::HttpTransfer>(core_.get(), std::move(url)));
}

void HttpClient::Poll() {
    if (core_) core_->Pump();
}

std::size_t HttpClient::InFlight() const {
    return core_ ? core_->inFlight : 0;
}

const HttpOptions& HttpClient::Options() const {
    static const HttpOptions kDefaults;
    return core_ ? core_->options : kDefaults;
}

}  // namespace engine
