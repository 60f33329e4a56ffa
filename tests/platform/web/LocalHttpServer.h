#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web module's tests: one thread accepting on an
// ephemeral port, one thread per connection, every wait bounded and every loop watching a stop flag,
// so a misbehaving client cannot hang the test program.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace scramble::testing {

/// What the server does with one request.
struct ServerReply {
    /// Status line and headers, each ending in CRLF; the server adds "Connection: close" and the
    /// blank line.
    std::string head;
    std::string body;
    /// Bytes of filler streamed after `body`, for bodies too large to build in memory.
    size_t fillerBytes = 0;
    /// Reads the request and never answers, until the client goes away.
    bool isSilent = false;

    /// 200 with `body`; without a Content-Length the body ends when the connection closes.
    static ServerReply Text(std::string body, bool announceLength = true);
    /// `code` with an empty body.
    static ServerReply Status(int code, std::string_view reason);
    /// 302 to `location`.
    static ServerReply Redirect(std::string_view location);
    static ServerReply Silent();
    /// 200 with `bytes` of filler text.
    static ServerReply Stream(size_t bytes, bool announceLength);
};

class LocalHttpServer {
public:
    /// Answers each request with `route(path)`; called on connection threads.
    using Router = std::function<ServerReply(const std::string& path)>;

    explicit LocalHttpServer(Router route);
    /// Stops accepting, ends every connection and joins all threads.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port; }
    /// "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path) const;

    /// Connections accepted so far.
    int Connections() const { return connections; }
    /// Connections whose first bytes were not an HTTP GET (a TLS handshake, say).
    int NonHttpConnections() const { return nonHttpConnections; }
    /// Silent connections that the client closed.
    int ClosedByClient() const { return closedByClient; }

    /// A port on 127.0.0.1 where nothing listens: bound, read, released.
    static int RefusedPort();

private:
    void Accept();
    void Serve(int fd);
    bool SendAll(int fd, std::string_view data);

    // Configuration
    Router route;
    int listener = -1;
    int port = 0;

    // Live state
    std::atomic<bool> isStopping{false};
    std::atomic<int> connections{0};
    std::atomic<int> nonHttpConnections{0};
    std::atomic<int> closedByClient{0};
    std::mutex mutex;
    std::vector<std::thread> handlers;
    std::thread acceptor;
};

}  // namespace scramble::testing
