#pragma once
#include <cstddef>

namespace scramble {

/// Limits of one HTTP GET. The defaults suit a small text file fetched at start-up: a slow or hostile
/// server costs the game at most `totalTimeoutSeconds` and `maxBodyBytes`, never a hang.
struct HttpOptions {
    /// Seconds allowed to open the connection, TLS handshake included. [Limit: > 0, <= total]
    double connectTimeoutSeconds = 5;
    /// Seconds allowed for the whole request, redirects included. Values above 15 or not above 0 become
    /// 15, so that no request can wait without end. [Limit: > 0, <= 15]
    double totalTimeoutSeconds = 15;
    /// Largest body accepted, in bytes; a larger one aborts the transfer and reports an error.
    size_t maxBodyBytes = 64 * 1024;
    /// Redirects followed before the request fails; 0 follows none. [Limit: >= 0]
    long maxRedirects = 3;
    /// Lets an address that starts with "http://" be fetched in plain text. HTTPS stays the rule: an
    /// address without a scheme is fetched over HTTPS, an https:// address never redirects to http://,
    /// and an http:// address fails at once unless this is set.
    bool allowPlainHttp = false;
    /// A transfer that moves fewer than `lowSpeedBytesPerSecond` bytes per second for
    /// `lowSpeedSeconds` seconds is cut off: a server that accepts and then stalls ends the request
    /// long before the total time-out. [Limit: > 0]
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 5;

    /// The longest any request may take, whatever a caller asks for.
    static constexpr double kMaxTotalSeconds = 15;

    /// These options as a transfer applies them: a total time-out outside (0, 15] becomes 15, a
    /// connect time-out outside (0, total] becomes the total, a negative redirect count (curl's "no
    /// limit") becomes 0, and the low-speed figures are at least 1.
    HttpOptions Effective() const {
        HttpOptions e = *this;
        if (!(e.totalTimeoutSeconds > 0) || e.totalTimeoutSeconds > kMaxTotalSeconds)
            e.totalTimeoutSeconds = kMaxTotalSeconds;
        if (!(e.connectTimeoutSeconds > 0) || e.connectTimeoutSeconds > e.totalTimeoutSeconds)
            e.connectTimeoutSeconds = e.totalTimeoutSeconds;
        if (e.maxRedirects < 0) e.maxRedirects = 0;
        if (e.lowSpeedBytesPerSecond < 1) e.lowSpeedBytesPerSecond = 1;
        if (e.lowSpeedSeconds < 1) e.lowSpeedSeconds = 1;
        return e;
    }
};

}  // namespace scramble
