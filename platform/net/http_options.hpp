#pragma once
// Limits every request of an HttpClient obeys. libcurl's own defaults let a request hang for ever (no total
// timeout, five minutes to connect), so every limit here is finite: a zero or negative value is replaced by
// the default, never read as "no limit".
#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{5000};
    // From sending to the last byte, redirects included.
    std::chrono::milliseconds totalTimeout{10000};
    // A transfer slower than lowSpeedBytesPerSecond for lowSpeedTime is abandoned (a stalled body).
    long lowSpeedBytesPerSecond = 16;
    std::chrono::seconds lowSpeedTime{5};
    // Bodies beyond this are refused while they download, whatever the server announced.
    std::size_t maxBodyBytes = 1024 * 1024;
    // Redirects followed per request; only to https unless redirectsHttpsOnly is cleared (tests on a plain
    // loopback server).
    long maxRedirects = 3;
    bool redirectsHttpsOnly = true;
    // Sent as the User-Agent header when not empty.
    std::string userAgent;

    // The same options with every unset or nonsensical limit replaced by its default.
    HttpOptions Sanitised() const;
};

}  // namespace engine
