/*
 * Thin handle over one HttpTransfer, which holds all the state. Send hands the transfer to the
 * client's core, and the core fills in the flags and texts that the getters read. Once the handle
 * is empty, as after a move or Release, the getters answer false, 0 or empty text.
 */
#include "platform/net/http_request.hpp"

#include "platform/net/detail/http_transfer.hpp"

namespace engine {
namespace {
// Gives the getters that return a reference something to refer to when there is no transfer.
const std::string kEmpty;
}

HttpRequest::HttpRequest() = default;
HttpRequest::HttpRequest(std::unique_ptr<detail::HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&&) noexcept = default;
HttpRequest::~HttpRequest() = default;

bool HttpRequest::Send() {
    if (!transfer_ || transfer_->sent) return false;
    // Set before the outcome is known, so a request that fails to start can't be sent again; the
    // caller learns of the failure from IsDone and IsNetworkError.
    transfer_->sent = true;
    if (!transfer_->core) {
        transfer_->Fail("the HTTP client of " + transfer_->url + " is gone");
        return true;
    }
    transfer_->core->Start(*transfer_);
    return true;
}

void HttpRequest::Wait() {
    if (transfer_ && transfer_->core) transfer_->core->WaitFor(*transfer_);
}

bool HttpRequest::WaitUntilTrue(std::chrono::steady_clock::time_point deadline) {
    if (transfer_ && transfer_->core) return transfer_->core->WaitUntilTrue(*transfer_, deadline);
    return true;
}

bool HttpRequest::IsSent() const {
    return transfer_ && transfer_->sent;
}
bool HttpRequest::IsDone() const {
    return transfer_ && transfer_->done;
}
bool HttpRequest::IsNetworkError() const {
    return transfer_ && transfer_->networkError;
}
bool HttpRequest::IsHttpError() const {
    return transfer_ && transfer_->httpError;
}
long HttpRequest::StatusCode() const {
    return transfer_ ? transfer_->status : 0;
}
const std::string& HttpRequest::Error() const {
    return transfer_ ? transfer_->error : kEmpty;
}
const std::string& HttpRequest::Body() const {
    return transfer_ ? transfer_->body : kEmpty;
}
const std::string& HttpRequest::Url() const {
    return transfer_ ? transfer_->url : kEmpty;
}
std::uint64_t HttpRequest::UserData() const {
    return transfer_ ? transfer_->userData : 0;
}

void HttpRequest::SetUserData(std::uint64_t value) {
    if (transfer_) transfer_->userData = value;
}

// Cancels a running transfer through ~HttpTransfer, and leaves references obtained from Body,
// Error or Url dangling.
void HttpRequest::Release() {
    transfer_.reset();
}

}  // namespace engine
