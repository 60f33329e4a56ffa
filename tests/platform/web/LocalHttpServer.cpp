/*
 * Plays a small scripted HTTP server: the router turns a request path into a ServerReply, and the
 * reply's fields decide what is sent, streamed or withheld. Accept runs on one thread and starts a
 * thread with Serve for each connection; Serve reads the request, asks the router and writes
 * through SendAll. Waiting is cut into short polls, between which the loops look at isStopping,
 * and that flag is how the destructor gets the threads to finish before it joins them. The
 * counters are atomic because tests read them while those threads run.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace scramble::testing {
namespace {

using Clock = std::chrono::steady_clock;
// The longest a single poll sleeps, and so roughly how long a waiting thread takes to notice the
// stop flag. A longer slice would slow down every test's teardown.
constexpr int kSliceMs = 20;
// Upper bounds on any one connection's life, far beyond what a test waits for.
constexpr auto kReadLimit = std::chrono::seconds(5);
constexpr auto kConnectionLimit = std::chrono::seconds(30);

int BoundLoopbackSocket() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, so parallel test runs do not collide; PortOf reads
    // back which it was.
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        throw std::runtime_error("bind failed");
    }
    return fd;
}

int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// False means nothing happened within one slice, so callers loop. True can also mean an error or a
// hang-up, which poll reports unasked; the recv or send that follows tells them apart.
bool WaitFor(int fd, short events) {
    pollfd entry{fd, events, 0};
    return poll(&entry, 1, kSliceMs) > 0;
}

}  // namespace

ServerReply ServerReply::Text(std::string body, bool announceLength) {
    ServerReply reply;
    reply.head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
    if (announceLength) reply.head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    reply.body = std::move(body);
    return reply;
}

ServerReply ServerReply::Status(int code, std::string_view reason) {
    ServerReply reply;
    reply.head = "HTTP/1.1 " + std::to_string(code) + " " + std::string(reason) + "\r\nContent-Length: 0\r\n";
    return reply;
}

ServerReply ServerReply::Redirect(std::string_view location) {
    ServerReply reply;
    reply.head = "HTTP/1.1 302 Found\r\nLocation: " + std::string(location) + "\r\nContent-Length: 0\r\n";
    return reply;
}

ServerReply ServerReply::Silent() {
    ServerReply reply;
    reply.isSilent = true;
    return reply;
}

ServerReply ServerReply::Stream(size_t bytes, bool announceLength) {
    // Starts without a length, because Text would announce 0 for its empty body; the filler's size
    // is announced here instead.
    ServerReply reply = Text("", false);
    if (announceLength) reply.head += "Content-Length: " + std::to_string(bytes) + "\r\n";
    reply.fillerBytes = bytes;
    return reply;
}

LocalHttpServer::LocalHttpServer(Router route) : route(std::move(route)) {
    listener = BoundLoopbackSocket();
    if (listen(listener, 16) != 0) {
        // The destructor does not run when a constructor throws, so the socket has to be closed
        // here.
        close(listener);
        throw std::runtime_error("listen failed");
    }
    port = PortOf(listener);
    // Started last, because the new thread uses the listener at once.
    acceptor = std::thread([this] { Accept(); });
}

LocalHttpServer::~LocalHttpServer() {
    isStopping = true;
    // The acceptor goes first: once it has ended, no handler can be added, so the list can be
    // walked without the mutex. The listener is closed only after that, as the acceptor polls it.
    acceptor.join();
    for (auto& handler : handlers) handler.join();
    close(listener);
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

int LocalHttpServer::RefusedPort() {
    int fd = BoundLoopbackSocket();
    int free = PortOf(fd);
    close(fd);
    return free;
}

void LocalHttpServer::Accept() {
    while (!isStopping) {
        if (!WaitFor(listener, POLLIN)) continue;
        int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Counted on accept, before a byte is read, so a test may see the connection while its
        // request is still on the way.
        ++connections;
        std::lock_guard lock(mutex);
        handlers.emplace_back([this, fd] {
            Serve(fd);
            close(fd);
        });
    }
}

void LocalHttpServer::Serve(int fd) {
    std::string request;
    auto readDeadline = Clock::now() + kReadLimit;
    while (request.find("\r\n\r\n") == std::string::npos) {
        // Gives up without touching a counter on a stop, after 5 s, or once more than 16 KiB came
        // without a blank line.
        if (isStopping || Clock::now() > readDeadline || request.size() > 16 * 1024) return;
        if (!WaitFor(fd, POLLIN)) continue;
        char buffer[4096];
        ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN)) {
            // A client may give up before its request has been read in full (a request dropped
            // right after connecting); that is a close by the client as much as a later one.
            ++closedByClient;
            return;
        }
        if (got < 0) continue;
        request.append(buffer, static_cast<size_t>(got));
        // Four bytes are enough to tell. A TLS handshake never sends the blank line this loop
        // waits for, so it would otherwise be held until the read limit.
        if (request.size() >= 4 && !request.starts_with("GET ")) {
            ++nonHttpConnections;
            return;
        }
    }
    // In "GET /hop/3 HTTP/1.1" the path starts at 4 and the next space is at 10, so six characters
    // are taken: "/hop/3".
    size_t pathEnd = request.find(' ', 4);
    ServerReply reply = route(request.substr(4, pathEnd - 4));

    if (reply.isSilent) {
        auto deadline = Clock::now() + kConnectionLimit;
        while (!isStopping && Clock::now() < deadline) {
            // Reading is how a close is noticed: recv returns 0 once the client has hung up. Bytes
            // that do arrive are thrown away.
            if (!WaitFor(fd, POLLIN)) continue;
            char buffer[256];
            ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0 || (got < 0 && errno != EAGAIN)) {
                ++closedByClient;
                return;
            }
        }
        return;
    }

    if (!SendAll(fd, reply.head + "Connection: close\r\n\r\n" + reply.body)) return;
    const std::string filler(64 * 1024, 'x');
    // Sends one 64 KiB block over and over, 800 times for 50 MiB, and stops early when a client
    // that has had enough closes the connection.
    for (size_t left = reply.fillerBytes; left > 0;) {
        size_t part = std::min(left, filler.size());
        if (!SendAll(fd, std::string_view(filler).substr(0, part))) return;
        left -= part;
    }
    // Marks the end of the body for a client that was given no Content-Length.
    shutdown(fd, SHUT_WR);
}

bool LocalHttpServer::SendAll(int fd, std::string_view data) {
    auto deadline = Clock::now() + kConnectionLimit;
    while (!data.empty()) {
        if (isStopping || Clock::now() > deadline) return false;
        if (!WaitFor(fd, POLLOUT)) continue;
        // MSG_NOSIGNAL turns a write to a closed connection into an error; the default SIGPIPE
        // would kill the test program. A send may take only part of the data, so the rest goes
        // round again.
        ssize_t sent = send(fd, data.data(), data.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN) return false;
        if (sent > 0) data.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

}  // namespace scramble::testing
