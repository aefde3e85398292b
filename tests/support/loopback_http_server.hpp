#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, run on its own threads by a test, that answers
// each path with scripted replies: canned responses and the ways real servers fail (never answering,
// stalling or cutting a body short, huge bodies, redirect loops, hanging up at once). Each connection gets
// its own thread so a reply that never ends does not hold up the next request.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace test_support {

struct LoopbackReply {
    enum class Kind {
        Respond,           // status and body, Content-Length set
        NeverAnswer,       // reads the request, then stays silent until the server stops
        StallMidBody,      // headers and half the body, then silence
        TruncatedBody,     // announces more body than it sends, then closes
        HugeBody,          // `size` bytes of body, with or without Content-Length
        Redirect,          // 302 to `location` (the request's own path when empty: a loop)
        CloseImmediately,  // reads the request and closes without a byte
    };

    Kind kind = Kind::Respond;
    int status = 200;
    std::string body;
    std::string location;
    std::size_t size = 0;
    bool announceLength = true;

    static LoopbackReply Status(int status, std::string body = {});
    static LoopbackReply Ok(std::string body) { return Status(200, std::move(body)); }
    static LoopbackReply Never() { return {Kind::NeverAnswer}; }
    static LoopbackReply Stall(std::string body);
    static LoopbackReply Truncated(std::string body);
    static LoopbackReply Huge(std::size_t size, bool announceLength);
    static LoopbackReply RedirectTo(std::string location);
    static LoopbackReply Close() { return {Kind::CloseImmediately}; }
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path) const;

    // Requests for path (query ignored) get these replies in turn; the last one repeats. Unscripted paths
    // get 404.
    void Script(const std::string& path, std::vector<LoopbackReply> replies);
    // Requests seen for path so far, and their full targets (path and query) in arrival order.
    int Hits(const std::string& path) const;
    std::vector<std::string> Targets(const std::string& path) const;
    // The headers of the latest request for path, as received.
    std::string LastHeaders(const std::string& path) const;

    // A loopback port with nothing listening on it (refused connections).
    static std::uint16_t ClosedPort();

private:
    struct Route {
        std::vector<LoopbackReply> replies;
        std::vector<std::string> targets;
        std::string lastHeaders;
    };

    void AcceptLoop();
    void Serve(int fd);
    LoopbackReply NextReply(const std::string& path, const std::string& target, const std::string& headers);
    void WaitUntilStopped();
    bool Stopping() const;

    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, Route> routes_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace test_support
