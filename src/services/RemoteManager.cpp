/*
 * Downloads the country list in a sequence started by Create and opens the language panel when the
 * list holds the code of the system language. A live run fills the HttpResult from a web request,
 * a replay fills it from the tape, and the code after that point treats both alike. When a tape is
 * present, the live branch notes its answer in the same text form that the replay branch parses,
 * so the two must change together.
 */
#include "services/RemoteManager.h"

#include "platform/scene/FieldRules.h"

#include <cctype>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/ReplayTape.h"
#include "platform/sdk/SystemLanguage.h"
#include "platform/web/HttpRequest.h"
#include "services/LanguagePanel.h"

namespace scramble {

namespace {

// Names the tape channel for both noting and taking the answer. A replay waits until this channel
// yields one, so the name has to match the one used when recording.
constexpr std::string_view kCountryChannel = "country-list";

bool IsPlainHttp(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

// Keys are matched exactly, case included, so "english" would find no entry. Languages may share a
// code: Catalan and Spanish both give "ES", and a list holding "ES" matches either.
const std::map<std::string, std::string> RemoteManager::COUTRY_CODES = {
    {"Afrikaans", "ZA"},
    {"Arabic", "SA"},
    {"Basque", "US"},
    {"Belarusian", "BY"},
    {"Bulgarian", "BJ"},
    {"Catalan", "ES"},
    {"Chinese", "CN"},
    {"Czech", "HK"},
    {"Danish", "DK"},
    {"Dutch", "BE"},
    {"English", "US"},
    {"Estonian", "EE"},
    {"Faroese", "FU"},
    {"Finnish", "FI"},
    {"French", "FR"},
    {"German", "DE"},
    {"Greek", "JR"},
    {"Hebrew", "IL"},
    {"Hungarian", "HU"},
    {"Icelandic", "IS"},
    {"Indonesian", "ID"},
    {"Italian", "IT"},
    {"Japanese", "JP"},
    {"Korean", "KR"},
    {"Latvian", "LV"},
    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"SerboCroatian", "SP"},
    {"Slovak", "SK"},
    {"Slovenian", "SI"},
    {"Spanish", "ES"},
    {"Swedish", "SE"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UA"},
    {"Vietnamese", "VN"},
    {"ChineseSimplified", "CN"},
    {"ChineseTraditional", "CN"},
    {"Unknown", "US"},
};

// Lines at every '\n', entries at every '-', in order; nothing trimmed.
bool RemoteManager::ListHolds(std::string_view text, std::string_view code) {
    // For "US-BY\nFR" and the code "FR", the first line yields "US" and "BY", then the second
    // yields "FR" and the answer is true. A text ending in '\n' gets one last pass over an empty
    // line, as substr accepts a start equal to the size.
    for (size_t lineStart = 0;;) {
        size_t lineEnd = text.find('\n', lineStart);
        std::string_view line =
            text.substr(lineStart, lineEnd == std::string_view::npos ? text.npos : lineEnd - lineStart);
        for (size_t entryStart = 0;;) {
            size_t entryEnd = line.find('-', entryStart);
            // Whole entries are compared, so "US" is not found inside "USA".
            if (line.substr(entryStart,
                            entryEnd == std::string_view::npos ? line.npos : entryEnd - entryStart) == code)
                return true;
            if (entryEnd == std::string_view::npos) break;
            entryStart = entryEnd + 1;
        }
        if (lineEnd == std::string_view::npos) return false;
        lineStart = lineEnd + 1;
    }
}

void RemoteManager::Create() {
    StartSequence(DownloadFileAndScanAsync());
}

std::string RemoteManager::CountryCodeOf(const std::string& language) {
    auto entry = COUTRY_CODES.find(language);
    return entry == COUTRY_CODES.end() ? "XX" : entry->second;
}

Sequence RemoteManager::DownloadFileAndScanAsync() {
    // Create is called in the middle of the start-up pass; waiting a frame lets the remaining
    // managers be created before the language is read or a panel can open.
    co_await NextFrame{};
    std::string code = CountryCodeOf(SystemLanguage::Current());
    Log::Write("Country Code: " + code);

    // Plain text only where the configured address asks for it; every limit of the web module
    // (time-outs, body cap, redirects) stays, so a bad server costs a few seconds of a worker thread.
    // A replay hears the answer the recorded game heard, in the frame it came: "ok" or "error", a
    // newline, then the body or the error.
    HttpResult result;
    ReplayTape* tape = ReplayTape::Current();
    if (tape && tape->IsPlaying()) {
        std::optional<std::string> answer;
        // Each poll tries to take the answer and stores it in the local, which lives in the
        // suspended sequence, so the condition may refer to it.
        co_await WaitUntil{
            [&answer, tape] { return (answer = tape->TakeAnswer(kCountryChannel)).has_value(); }};
        // Only the first newline separates status from content, so a body keeps its own line
        // breaks: "ok\nUS\nFR" gives ok and the body "US\nFR". Without a newline the whole text is
        // the status and the rest is empty.
        size_t line = answer->find('\n');
        bool ok = answer->compare(0, line, "ok") == 0;
        std::string rest = line == std::string::npos ? std::string() : answer->substr(line + 1);
        // The tape does not tell the two kinds of failure apart, so a recorded HTTP error comes
        // back as a network error. The check after the branches treats them the same.
        result.isNetworkError = !ok;
        (ok ? result.body : result.error) = rest;
    } else {
        HttpOptions options;
        options.allowPlainHttp = IsPlainHttp(urlSite);
        options.connectTimeoutSeconds = connectTimeoutSeconds;
        options.totalTimeoutSeconds = timeoutSeconds;
        auto request = HttpRequest::Get(urlSite, options);
        co_await WaitUntil{[request = request.get()] { return request->IsDone(); }};
        result = request->Result();
        bool failed = result.isNetworkError || result.isHttpError;
        // Noted before the error check below, so that failed downloads reach the tape too.
        if (ReplayTape* recorder = ReplayTape::Current(); recorder)
            recorder->NoteAnswer(kCountryChannel,
                                 std::string(failed ? "error\n" + result.error : "ok\n" + result.body));
    }
    if (result.isNetworkError || result.isHttpError) {
        Log::Write("Network Error: " + result.error);
        co_return;
    }
    Log::Write("Success Download Text");
    if (ListHolds(result.body, code))
        if (LanguagePanel* panel = LanguagePanel::Instance()) panel->Open();
}

void RemoteManager::Register(ComponentRegistry& registry) {
    registry.Register<RemoteManager>("RemoteManager")
        .Field("urlSite", &RemoteManager::urlSite)
        .Field("connectTimeoutSeconds", &RemoteManager::connectTimeoutSeconds, Rules::Positive())
        .Field("timeoutSeconds", &RemoteManager::timeoutSeconds, Rules::Positive());
}

}  // namespace scramble
