#pragma once
// One HTTP GET running on the web module's worker thread. The frame thread starts it and then polls
// IsDone once per frame (a timed sequence waits on it); nothing here ever blocks the frame.
#include <memory>
#include <string>

#include "platform/web/HttpOptions.h"
#include "platform/web/HttpResult.h"

namespace scramble {

class HttpTransfer;

class HttpRequest {
public:
    /// Starts a GET of `url` and returns at once. An address that the options do not allow (see
    /// HttpOptions::allowPlainHttp; only http and https exist) gives a request that is already done
    /// with a network error saying why.
    static std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions options = {});

    /// Aborts every transfer still running and joins the worker thread; the requests report a network
    /// error. Returns promptly whatever the servers do. The front end calls it before exit (it also
    /// runs by itself at exit); a later Get starts a new worker.
    static void Shutdown();

    /// Dropping a request that has not finished aborts its transfer.
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// True once the request has ended, one way or another. Safe from any thread; never blocks.
    bool IsDone() const;
    /// The outcome. Only meaningful once IsDone is true; before that it reports a network error
    /// telling the caller to wait for IsDone.
    HttpResult Result() const;
    const std::string& Url() const;

private:
    explicit HttpRequest(std::shared_ptr<HttpTransfer> transfer);

    std::shared_ptr<HttpTransfer> transfer;
};

}  // namespace scramble
