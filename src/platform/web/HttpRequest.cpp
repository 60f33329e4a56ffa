/*
 * Turns an address into a transfer and a handle to it. Get checks the scheme first: a refused
 * address yields a transfer that already holds its error, while others go to HttpWorker. The
 * handle shares the transfer with the worker, reads its state when polled, and flags it as
 * cancelled if dropped early.
 */
#include "platform/web/HttpRequest.h"

#include <cctype>
#include <string_view>

#include "platform/web/HttpTransfer.h"
#include "platform/web/HttpWorker.h"

namespace scramble {
namespace {

// The scheme of `url` in lower case, or "" when the address has none (curl then uses https).
std::string SchemeOf(std::string_view url) {
    size_t end = url.find("://");
    if (end == std::string_view::npos || end == 0) return {};
    std::string scheme;
    for (char c : url.substr(0, end)) {
        auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(u));
    }
    return std::isalpha(static_cast<unsigned char>(scheme[0])) ? scheme : std::string();
}

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, HttpOptions options) {
    std::string scheme = SchemeOf(url);
    std::shared_ptr<HttpTransfer> transfer;
    if (scheme == "http" && !options.allowPlainHttp) {
        // The message is complete before `url` is moved into the transfer.
        std::string error =
            "plain HTTP is not allowed for " + url +
            "; use an https:// address, or set allowPlainHttp for one that must stay on http://";
        transfer = std::make_shared<HttpTransfer>(std::move(url), std::move(error));
    } else if (!scheme.empty() && scheme != "http" && scheme != "https") {
        std::string error = "unsupported scheme \"" + scheme + "\" in " + url +
                            "; only https:// (and http:// with allowPlainHttp) can be fetched";
        transfer = std::make_shared<HttpTransfer>(std::move(url), std::move(error));
    } else {
        // Plain HTTP stays possible only where the address itself asked for it: an https:// start
        // never follows a redirect down to http://.
        const char* protocols = scheme == "http" ? "http,https" : "https";
        transfer = std::make_shared<HttpTransfer>(std::move(url), options, protocols);
        // A transfer can be done as soon as it is constructed, and then there is nothing for the
        // worker to run.
        if (!transfer->IsDone()) HttpWorker::Submit(transfer);
    }
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(transfer)));
}

void HttpRequest::Shutdown() {
    HttpWorker::Shutdown();
}

HttpRequest::HttpRequest(std::shared_ptr<HttpTransfer> transfer) : transfer(std::move(transfer)) {}

HttpRequest::~HttpRequest() {
    if (transfer->IsDone()) return;
    // The flag is set before the wake-up so that the worker finds it when it looks.
    transfer->isCancelled = true;
    HttpWorker::Wake();
}

bool HttpRequest::IsDone() const {
    return transfer->IsDone();
}

HttpResult HttpRequest::Result() const {
    if (transfer->IsDone()) return transfer->Result();
    HttpResult pending;
    pending.isNetworkError = true;
    pending.error = "request to " + transfer->Url() + " still running; wait until IsDone() is true";
    return pending;
}

const std::string& HttpRequest::Url() const {
    return transfer->Url();
}

}  // namespace scramble
