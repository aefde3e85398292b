/*
 * Runs GET requests through libcurl's multi interface. Start sets up an easy handle and queues it;
 * Pump then advances every queued transfer, while libcurl calls OnBody and OnHeader to fill it.
 * When one ends, Pump takes it off the queue and Finish turns libcurl's result into outcome flags
 * and a message. The two wait methods are loops around Pump. Core and transfers point at each
 * other without owning, so whichever goes first detaches itself: a transfer unregisters, the core
 * clears each transfer's core pointer.
 */
#include "platform/net/detail/http_transfer.hpp"

#include <algorithm>

namespace engine::detail {
namespace {

// The room left is the limit minus what is held, with the held size clamped so the subtraction
// can't wrap. With a limit of 1000 bytes and 900 held, a chunk of 100 is taken whole and one of
// 101 is refused whole.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    std::size_t bytes = size * count;
    // The cap is checked here and not only against Content-Length: a server may announce nothing, or lie.
    if (bytes > transfer->maxBodyBytes - std::min(transfer->body.size(), transfer->maxBodyBytes)) {
        transfer->bodyTooLarge = true;
        return 0;  // anything but `bytes` makes libcurl abort with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    // Each response of a redirect chain starts with its status line; the last one is the one we report.
    if (line.starts_with("HTTP/")) {
        // Header lines arrive with their line end, and HTTP/2 has no reason phrase: "HTTP/2 404
        // \r\n" is kept as "HTTP/2 404".
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        transfer->statusLine.assign(line);
    }
    return bytes;
}

// T is deduced and goes straight into a C variadic call, so callers must pass the exact type
// libcurl expects for the option: hence 1L and the casts to long and curl_off_t.
template <typename T>
bool Set(CURL* easy, CURLoption option, T value, std::string& error, const char* name) {
    CURLcode code = curl_easy_setopt(easy, option, value);
    if (code == CURLE_OK) return true;
    error = std::string("cannot set ") + name + ": " + curl_easy_strerror(code);
    return false;
}

}  // namespace

HttpTransfer::HttpTransfer(HttpClientCore* owner, std::string address)
    : core(owner), url(std::move(address)) {
    if (core) core->Register(this);
}

HttpTransfer::~HttpTransfer() {
    if (!core) return;
    // The handle has to leave the queue before it is freed along with the members. With a null
    // core, the client's destruction has already seen to this.
    if (inFlight) core->Cancel(*this);
    core->Unregister(this);
}

void HttpTransfer::Fail(std::string message) {
    done = true;
    networkError = true;
    httpError = false;
    error = std::move(message);
}

void HttpTransfer::Finish(CURLcode result) {
    done = true;
    inFlight = false;
    // Read even for a failure, so a body cut off at the limit can still show status 200 beside its
    // network error.
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (result != CURLE_OK) {
        networkError = true;
        // Two ways to hit the same limit: OnBody stopped the download, or libcurl refused the
        // announced length.
        if (bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            error =
                "response body from " + url + " exceeds the " + std::to_string(maxBodyBytes) + "-byte limit";
        } else {
            error =
                errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
        }
    } else if (status >= 400) {
        httpError = true;
        error = statusLine.empty() ? "HTTP " + std::to_string(status) : statusLine;
    }
}

HttpClientCore::HttpClientCore(HttpOptions opts) : options(opts.Sanitised()) {
    // libcurl counts these calls, so every client may make its own; no process-wide set-up is needed.
    CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    // A failed start isn't thrown: multi stays empty and Start gives startupError to each request.
    if (init != CURLE_OK) {
        startupError = std::string("libcurl failed to start: ") + curl_easy_strerror(init);
        return;
    }
    globalInitOk = true;
    multi.reset(curl_multi_init());
    if (!multi) startupError = "libcurl could not create a transfer queue";
}

HttpClientCore::~HttpClientCore() {
    for (HttpTransfer* transfer : live) {
        if (transfer->inFlight) {
            curl_multi_remove_handle(multi.get(), transfer->easy.get());
            transfer->inFlight = false;
            transfer->Fail("HTTP client closed before " + transfer->url + " finished");
        }
        // Easy handles must not outlive the library's last global clean-up.
        transfer->easy.reset();
        transfer->core = nullptr;
    }
    live.clear();
    // Done by hand because members are destroyed only after this body, which would be after the
    // global clean-up.
    multi.reset();
    if (globalInitOk) curl_global_cleanup();
}

void HttpClientCore::Unregister(HttpTransfer* transfer) {
    live.erase(std::remove(live.begin(), live.end(), transfer), live.end());
}

void HttpClientCore::Start(HttpTransfer& t) {
    if (!multi) return t.Fail(startupError);
    if (t.url.empty()) return t.Fail("no address given for the GET request");
    // libcurl reads the address as a C string and would fetch whatever stands before the NUL.
    if (t.url.find('\0') != std::string::npos)
        return t.Fail(std::string("address contains a NUL byte: ") + t.url.c_str());

    t.easy.reset(curl_easy_init());
    if (!t.easy) return t.Fail("libcurl could not create a request for " + t.url);
    t.maxBodyBytes = options.maxBodyBytes;
    CURL* e = t.easy.get();
    std::string error;
    const char* redirectProtocols = options.redirectsHttpsOnly ? "https" : "http,https";
    // Each Set runs only if the one before it worked, so error names the first failure. libcurl
    // copies the strings but keeps the raw pointers to t and its errorBuffer, so the transfer must
    // stay at the same address while queued.
    bool ok = Set(e, CURLOPT_URL, t.url.c_str(), error, "the address") &&
              Set(e, CURLOPT_HTTPGET, 1L, error, "GET") &&
              Set(e, CURLOPT_PROTOCOLS_STR, "http,https", error, "the protocols") &&
              // No signals: libcurl would otherwise use SIGALRM for DNS timeouts, unsafe beside the engine.
              Set(e, CURLOPT_NOSIGNAL, 1L, error, "no-signal") &&
              Set(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()), error,
                  "the connect timeout") &&
              Set(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()), error,
                  "the total timeout") &&
              Set(e, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond, error, "the low-speed limit") &&
              Set(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedTime.count()), error,
                  "the low-speed time") &&
              Set(e, CURLOPT_FOLLOWLOCATION, 1L, error, "redirects") &&
              Set(e, CURLOPT_MAXREDIRS, options.maxRedirects, error, "the redirect limit") &&
              Set(e, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols, error, "the redirect protocols") &&
              Set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes), error,
                  "the size limit") &&
              Set(e, CURLOPT_ACCEPT_ENCODING, "", error, "the encodings") &&
              Set(e, CURLOPT_WRITEFUNCTION, &OnBody, error, "the body callback") &&
              Set(e, CURLOPT_WRITEDATA, static_cast<void*>(&t), error, "the body target") &&
              Set(e, CURLOPT_HEADERFUNCTION, &OnHeader, error, "the header callback") &&
              Set(e, CURLOPT_HEADERDATA, static_cast<void*>(&t), error, "the header target") &&
              Set(e, CURLOPT_ERRORBUFFER, t.errorBuffer, error, "the error buffer") &&
              Set(e, CURLOPT_PRIVATE, static_cast<void*>(&t), error, "the request tag") &&
              (options.userAgent.empty() ||
               Set(e, CURLOPT_USERAGENT, options.userAgent.c_str(), error, "the user agent"));
    if (!ok) return t.Fail(error + " (GET " + t.url + ")");

    CURLMcode added = curl_multi_add_handle(multi.get(), e);
    if (added != CURLM_OK) {
        return t.Fail("cannot start GET " + t.url + ": " + curl_multi_strerror(added));
    }
    // The flag and the counter change together, here and in Cancel. A failed start touches
    // neither, so a wait on it returns at once.
    t.inFlight = true;
    ++inFlight;
}

void HttpClientCore::Cancel(HttpTransfer& t) {
    if (!t.inFlight) return;
    curl_multi_remove_handle(multi.get(), t.easy.get());
    t.inFlight = false;
    --inFlight;
}

void HttpClientCore::Pump() {
    if (!multi || inFlight == 0) return;
    int running = 0;
    curl_multi_perform(multi.get(), &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* tag = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &tag);
        // Copied out now, because removing the handle in Cancel invalidates msg.
        CURLcode result = msg->data.result;
        auto* t = static_cast<HttpTransfer*>(tag);
        Cancel(*t);  // leaves the queue; the easy handle stays for its details until Release
        t->Finish(result);
    }
}

void HttpClientCore::WaitFor(HttpTransfer& t) {
    while (t.inFlight) {
        Pump();
        if (!t.inFlight) break;
        // Sleeps until a socket is ready or libcurl's next timer is due, at most a tenth of a second.
        curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
    }
}

// Pumping comes before the clock check, so a passed deadline still gets one step. With 250 ms left
// it sleeps at most 100; with less than 1 ms left the count truncates to 0 and it returns false,
// leaving the request in flight.
bool HttpClientCore::WaitUntilTrue(HttpTransfer& t, std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    while (t.inFlight) {
        Pump();
        if (!t.inFlight) break;
        auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) return false;
        curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(std::min<long long>(left, 100)), nullptr);
    }
    return true;
}

}  // namespace engine::detail
