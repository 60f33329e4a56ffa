#pragma once
// The engine's debug log. Game code writes the few lines players never see ("Country Code: US",
// " FAIL", "NOT DETECTED"...) exactly as given; platform modules add tagged diagnostics. Both go to
// standard error, one line per entry, and are kept in memory so that tests can read what was written.
#include <string>
#include <string_view>
#include <vector>

namespace scramble {

class Log {
public:
    /// Writes one line of the debug log exactly as given. Safe from any thread.
    static void Write(std::string_view line);
    /// Writes a diagnostic line "[tag] text" of a platform subsystem. Safe from any thread.
    static void Diag(std::string_view tag, std::string_view text);

    /// Debug-log lines written since the last Clear, oldest first (diagnostics excluded).
    static std::vector<std::string> Lines();
    /// Diagnostic lines ("[tag] text") written since the last Clear.
    static std::vector<std::string> DiagLines();
    /// True when some debug-log line equals `line` exactly.
    static bool Contains(std::string_view line);
    static void Clear();
    /// Whether lines are also echoed to standard error (on by default; tests turn it off).
    static void SetEcho(bool echo);
};

}  // namespace scramble
