#pragma once
// Internal to the web module: one GET's curl handle and the buffers its callbacks fill. The frame
// thread builds it; from then on only the worker touches the handle, until Complete publishes the
// result through `isDone` and releases the handle.
#include <curl/curl.h>

#include <atomic>
#include <string>

#include "platform/web/HttpOptions.h"
#include "platform/web/HttpResult.h"

namespace scramble {

class HttpTransfer {
public:
    /// Prepares the transfer; `allowedProtocols` is curl's list ("https" or "http,https").
    HttpTransfer(std::string url, const HttpOptions& options, const char* allowedProtocols);
    /// A transfer that ends before it starts, with a network error saying why.
    HttpTransfer(std::string url, std::string error);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    /// The curl handle, null once the transfer has ended. Worker thread only.
    CURL* Handle() const { return handle; }
    /// Ends the transfer with curl's outcome. Worker thread only, after the handle has left the multi.
    void Finish(CURLcode code);
    /// Ends the transfer with a network error of our own (cancelled, could not start).
    void Fail(std::string error);

    bool IsDone() const { return isDone.load(std::memory_order_acquire); }
    /// Valid once IsDone is true; never written again after that.
    const HttpResult& Result() const { return result; }
    const std::string& Url() const { return url; }

    /// Set by the frame thread when nobody wants the result any more.
    std::atomic<bool> isCancelled{false};

private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    void Complete(HttpResult outcome);

    // Configuration
    std::string url;
    size_t maxBodyBytes = 0;

    // Live state (worker thread until isDone)
    CURL* handle = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string body;
    std::string statusLine;
    bool isTooLarge = false;
    bool isNotText = false;
    HttpResult result;
    std::atomic<bool> isDone{false};
};

}  // namespace scramble
