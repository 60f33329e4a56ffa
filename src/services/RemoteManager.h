#pragma once
// The country check, once per run: the device's language gives a country code, and when the remote
// list holds that code the regional panel opens.
//
// The list is plain text: lines separated by '\n', codes within a line separated by '-', compared
// exactly and case-sensitively. Nothing is trimmed, so an empty line matches nothing and a "\r" left
// by CRLF line ends spoils the last code of its line.
#include <map>
#include <string>
#include <string_view>

#include "platform/sequence/Sequence.h"
#include "shell/MonoManager.h"

namespace scramble {

class RemoteManager : public MonoManager<RemoteManager> {
public:
    // Authored.
    /// Address of the country list. HTTPS unless the address itself starts with "http://"; an address
    /// without a scheme is fetched over HTTPS.
    std::string urlSite = "https://scramble-game.example/country.txt";
    /// Seconds allowed to reach the server, TLS handshake included. [Limit: > 0]
    float connectTimeoutSeconds = 5;
    /// Seconds the whole download may take before it ends as a network error; the web module never
    /// waits longer than 15 whatever is authored here. [Limit: > 0, <= 15]
    float timeoutSeconds = 10;

    /// System language name -> country code; "Unknown" (no language recognised) gives "US". A language
    /// without an entry gives "XX".
    static const std::map<std::string, std::string> COUTRY_CODES;

    /// Starts DownloadFileAndScanAsync.
    void Create() override;
    /// One frame's wait, the code, the GET, the scan; runs once per run.
    Sequence DownloadFileAndScanAsync();

    /// The code of a system language name: its table entry, or "XX".
    static std::string CountryCodeOf(const std::string& language);
    /// True when the list `text` holds `code` as one of its codes (see the format above).
    static bool ListHolds(std::string_view text, std::string_view code);

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
