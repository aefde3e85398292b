#pragma once
// The outcome of one configuration fetch, as handed to its deliverer: errorCode -1 and the body on success,
// 0 and "NETWORK_ERROR" when every attempt failed to reach the server, or the HTTP status and an error text.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class Response {
public:
    static constexpr std::int32_t kSuccess = -1;
    static constexpr std::int32_t kNetworkFailure = 0;

    explicit Response(std::string message) : message_(std::move(message)) {}
    Response(std::int32_t errorCode, std::string message)
        : errorCode_(errorCode), message_(std::move(message)) {}

    std::int32_t errorCode() const { return errorCode_; }
    const std::string& message() const { return message_; }

private:
    std::int32_t errorCode_ = kSuccess;
    std::string message_;
};

using HTTPResponseDeliverer = std::function<void(const Response&)>;
