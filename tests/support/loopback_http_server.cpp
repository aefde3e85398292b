/*
 * Scripted HTTP replies over real loopback sockets, one request per connection. An accepting
 * thread polls the listening socket and hands each connection to a new thread, which reads the
 * request head, picks the reply for its path and plays it out, faults included. The route table,
 * the connection list and the stop flag are shared under one mutex, so a test can script paths and
 * read what was recorded while requests are running. Destruction raises the flag, wakes the
 * replies that are waiting for it, then joins the acceptor before the connection threads.
 */
#include "support/loopback_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace test_support {
namespace {

std::string_view Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        // A code without a phrase of its own still gets a word here, so the status line keeps its
        // three parts.
        default:
            return "Status";
    }
}

// Sends everything or gives up quietly: the client hanging up is one of the cases under test.
bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would by default end the whole test process.
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        // send may take only part of the data, so the loop goes on with whatever is left.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// `extra` must be empty or whole header lines, each ending in CRLF, because the fixed headers are
// appended straight after it. The Connection: close header tells the client that no second request
// will be served on this connection.
std::string Head(int status, std::string_view extra) {
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(Reason(status)) + "\r\n" +
           std::string(extra) + "Connection: close\r\nContent-Type: text/plain\r\n\r\n";
}

std::string Length(std::size_t n) {
    return "Content-Length: " + std::to_string(n) + "\r\n";
}

}  // namespace

LoopbackReply LoopbackReply::Status(int status, std::string body) {
    LoopbackReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// The whole body is kept here; Serve announces its full length and does the halving.
LoopbackReply LoopbackReply::Stall(std::string body) {
    LoopbackReply r{Kind::StallMidBody};
    r.body = std::move(body);
    return r;
}

LoopbackReply LoopbackReply::Truncated(std::string body) {
    LoopbackReply r{Kind::TruncatedBody};
    r.body = std::move(body);
    return r;
}

LoopbackReply LoopbackReply::Huge(std::size_t size, bool announceLength) {
    LoopbackReply r{Kind::HugeBody};
    r.size = size;
    r.announceLength = announceLength;
    return r;
}

LoopbackReply LoopbackReply::RedirectTo(std::string location) {
    LoopbackReply r{Kind::Redirect};
    r.status = 302;
    r.location = std::move(location);
    return r;
}

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("loopback server: socket() failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, so servers in parallel tests do not collide;
    // getsockname below reads the chosen one back into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    // Started last, once the socket is listening and port_ is set. The throws above happen before
    // there is a thread that would need joining.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // The flag changes under the mutex that WaitUntilStopped holds while testing it, so a
        // waiter cannot miss the notification between its test and its sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // The acceptor appends to connections_, so it has to finish before the loop below walks that
    // vector without the lock.
    acceptor_.join();
    // No new connection threads start once the acceptor has ended.
    for (std::thread& t : connections_) t.join();
    ::close(listenFd_);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackHttpServer::Script(const std::string& path, std::vector<LoopbackReply> replies) {
    std::lock_guard lock(mutex_);
    // Only the replies are replaced; the recorded targets stay, and NextReply picks by their
    // count. A path scripted anew after two hits therefore goes on with the third reply of the new
    // list, or its last if it is shorter.
    routes_[path].replies = std::move(replies);
}

// A request counts from the moment NextReply records it, before its reply is sent, so a request
// that is never answered is counted too.
int LoopbackHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = routes_.find(path);
    return it == routes_.end() ? 0 : static_cast<int>(it->second.targets.size());
}

std::vector<std::string> LoopbackHttpServer::Targets(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = routes_.find(path);
    return it == routes_.end() ? std::vector<std::string>{} : it->second.targets;
}

std::string LoopbackHttpServer::LastHeaders(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = routes_.find(path);
    return it == routes_.end() ? std::string() : it->second.lastHeaders;
}

std::uint16_t LoopbackHttpServer::ClosedPort() {
    // Bind an ephemeral port and let it go: nothing listens there for the short life of a test.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

bool LoopbackHttpServer::Stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void LoopbackHttpServer::WaitUntilStopped() {
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [this] { return stopping_; });
}

void LoopbackHttpServer::AcceptLoop() {
    while (!Stopping()) {
        // The 20 ms timeout brings the loop back to the stop flag; a plain blocking accept could
        // keep the destructor waiting in join for ever.
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // The new thread may reach NextReply at once, but waits there for this mutex until its
        // handle is stored. Finished threads stay in the list until the destructor joins them.
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

LoopbackReply LoopbackHttpServer::NextReply(const std::string& path, const std::string& target,
                                            const std::string& headers) {
    std::lock_guard lock(mutex_);
    // Creates the route when the path was never scripted, so requests answered with 404 show up in
    // Hits and Targets as well.
    Route& route = routes_[path];
    route.targets.push_back(target);
    route.lastHeaders = headers;
    if (route.replies.empty()) return LoopbackReply::Status(404, "no such path");
    // The target was pushed above, so its count is at least 1. With two replies, hits 1, 2 and 3
    // give indices 0, 1 and 1: the last reply repeats.
    std::size_t index = std::min(route.targets.size() - 1, route.replies.size() - 1);
    return route.replies[index];
}

void LoopbackHttpServer::Serve(int fd) {
    // Read the request head; give up after two seconds or when the server stops.
    std::string request;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           !Stopping()) {
        // Short waits again, so that the deadline and the stop flag are both looked at about every
        // 20 ms while the client is silent.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t lineEnd = request.find("\r\n");
    std::size_t sp1 = request.find(' ');
    // The target lies between the first two spaces, and both must come before the end of the first
    // line. In "GET /a?x=1 HTTP/1.1" they are at 3 and 10, which gives the target "/a?x=1" and the
    // path "/a".
    std::size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
    if (lineEnd == std::string::npos || sp2 == std::string::npos || sp2 > lineEnd) {
        ::close(fd);
        return;
    }
    std::string target = request.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string path = target.substr(0, target.find('?'));
    // The recorded text starts with the request line and leaves out the blank line that ends the
    // head.
    LoopbackReply reply = NextReply(path, target, request.substr(0, request.find("\r\n\r\n")));

    using Kind = LoopbackReply::Kind;
    switch (reply.kind) {
        case Kind::Respond:
            SendAll(fd, Head(reply.status, Length(reply.body.size())) + reply.body);
            break;
        case Kind::NeverAnswer:
            WaitUntilStopped();
            break;
        case Kind::StallMidBody:
            // The half rounds down: a body of 5 bytes is announced as 5 and 2 are sent. The socket
            // stays open during the wait, so the client sees silence rather than an end.
            SendAll(fd, Head(200, Length(reply.body.size())) + reply.body.substr(0, reply.body.size() / 2));
            WaitUntilStopped();
            break;
        case Kind::TruncatedBody:
            // Announcing 100 bytes more than are sent makes the close below arrive in the middle
            // of the body from the client's point of view.
            SendAll(fd, Head(200, Length(reply.body.size() + 100)) + reply.body);
            break;
        case Kind::HugeBody: {
            // Without a Content-Length, the closing of the connection is the only thing that marks
            // the end of the body.
            if (!SendAll(fd, Head(200, reply.announceLength ? Length(reply.size) : std::string()))) break;
            const std::string chunk(64 * 1024, 'x');
            // Sending in chunks avoids building the whole body in memory and lets the stop flag
            // end it between chunks. A size of 100000 goes out as 65536 and then 34464 bytes.
            for (std::size_t sent = 0; sent < reply.size && !Stopping();) {
                std::size_t n = std::min(chunk.size(), reply.size - sent);
                if (!SendAll(fd, std::string_view(chunk).substr(0, n))) break;
                sent += n;
            }
            break;
        }
        case Kind::Redirect:
            // An empty location sends the client back to the full target, query included, so
            // following it repeats the same request.
            SendAll(fd, Head(reply.status, "Location: " + (reply.location.empty() ? target : reply.location) +
                                               "\r\n" + Length(0)));
            break;
        case Kind::CloseImmediately:
            break;
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace test_support
