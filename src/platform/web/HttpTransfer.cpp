#include "platform/web/HttpTransfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/core/Log.h"

namespace scramble {
namespace {

void InitCurlOnce() {
    static std::once_flag once;
    // Never paired with curl_global_cleanup: it is not thread-safe, and the process is ending anyway.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long ToMilliseconds(double seconds) {
    return static_cast<long>(std::ceil(seconds * 1000.0));
}

std::string TooLargeText(size_t limit) {
    return "response body exceeds " + std::to_string(limit) + " bytes";
}

}  // namespace

HttpTransfer::HttpTransfer(std::string url, const HttpOptions& options, const char* allowedProtocols)
    : url(std::move(url)), maxBodyBytes(options.maxBodyBytes) {
    InitCurlOnce();
    handle = curl_easy_init();
    if (!handle) {
        Fail("could not create an HTTP transfer (out of memory?)");
        return;
    }
    const HttpOptions limits = options.Effective();

    // Neither is sent with a bodiless GET today, but some proxies and servers mishandle both, and the
    // empty headers keep curl from ever adding them.
    headers = curl_slist_append(headers, "Expect:");
    headers = curl_slist_append(headers, "Transfer-Encoding:");

    curl_easy_setopt(handle, CURLOPT_URL, this->url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Scramble");
    curl_easy_setopt(handle, CURLOPT_DEFAULT_PROTOCOL, "https");
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, allowedProtocols);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, allowedProtocols);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    // Effective() turned a negative count (curl: "no limit") into 0.
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(limits.connectTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, ToMilliseconds(limits.totalTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    // Refuses an announced oversized body before reading any of it; OnBody catches the unannounced.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
    // Signals cannot be used for time-outs off the main thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
}

HttpTransfer::HttpTransfer(std::string url, std::string error) : url(std::move(url)) {
    Fail(std::move(error));
}

HttpTransfer::~HttpTransfer() {
    if (handle) curl_easy_cleanup(handle);
    curl_slist_free_all(headers);
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    size_t bytes = size * count;
    // A country list or any other text the game reads never holds a NUL; a binary body is a
    // misconfigured address, and reading the rest of it would be wasted.
    if (std::memchr(data, '\0', bytes)) {
        transfer.isNotText = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (bytes > transfer.maxBodyBytes - transfer.body.size()) {
        transfer.isTooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    size_t bytes = size * count;
    std::string_view line(data, bytes);
    // Each response of a redirect chain starts with its own status line; the last one is the answer.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        transfer.statusLine = line;
    }
    return bytes;
}

void HttpTransfer::Finish(CURLcode code) {
    HttpResult outcome;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &outcome.status);
    if (isTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        outcome.isNetworkError = true;
        outcome.error = TooLargeText(maxBodyBytes);
    } else if (isNotText) {
        outcome.isNetworkError = true;
        outcome.error = "response body is not text";
    } else if (code != CURLE_OK) {
        outcome.isNetworkError = true;
        outcome.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    } else if (outcome.status >= 400) {
        outcome.isHttpError = true;
        outcome.error = statusLine.empty() ? "HTTP status " + std::to_string(outcome.status) : statusLine;
        outcome.body = std::move(body);
    } else {
        outcome.body = std::move(body);
    }
    Complete(std::move(outcome));
}

void HttpTransfer::Fail(std::string error) {
    HttpResult outcome;
    outcome.isNetworkError = true;
    outcome.error = std::move(error);
    Complete(std::move(outcome));
}

void HttpTransfer::Complete(HttpResult outcome) {
    if (handle) {
        curl_easy_cleanup(handle);
        handle = nullptr;
    }
    body.clear();
    body.shrink_to_fit();
    if (outcome.isNetworkError || outcome.isHttpError)
        Log::Diag("web", "GET " + url + " failed: " + outcome.error);
    else
        Log::Diag("web", "GET " + url + ": " + std::to_string(outcome.status) + ", " +
                             std::to_string(outcome.body.size()) + " bytes");
    result = std::move(outcome);
    isDone.store(true, std::memory_order_release);
}

}  // namespace scramble
