#pragma once
#include <string>

namespace scramble {

/// How a finished HTTP GET ended. At most one of the two error flags is set; with neither, `body`
/// holds the whole response.
struct HttpResult {
    /// The request never produced a usable response: rejected address, no connection, time-out,
    /// too many redirects, cancelled, or a body that is too large or not text.
    bool isNetworkError = false;
    /// The server answered with a status of 400 or above.
    bool isHttpError = false;
    /// Status of the last response received, 0 when none was.
    long status = 0;
    /// A human text for either error ("HTTP/1.1 404 Not Found", "Failed to connect to ..."); empty
    /// on success.
    std::string error;
    /// The response body as received (line ends untouched); empty after a network error.
    std::string body;
};

}  // namespace scramble
