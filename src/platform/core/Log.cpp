/*
 * Keeps two bounded histories in memory, one for plain lines and one for tagged diagnostics, and
 * echoes both to standard error through Keep. Every public call takes the same mutex, so echoed
 * lines come out whole and in the order they are stored.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace scramble {
namespace {
// Bounded so that a long simulation with a chatty switch on cannot grow without limit.
constexpr size_t kKeepLines = 20000;
std::mutex gMutex;
std::deque<std::string> gLines;
std::deque<std::string> gDiag;
bool gEcho = true;

// The caller must already hold gMutex; it is not recursive, so it cannot be locked again here.
// Once 20000 lines are kept, each new one pushes out the oldest.
void Keep(std::deque<std::string>& into, std::string line) {
    if (gEcho) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    into.push_back(std::move(line));
    if (into.size() > kKeepLines) into.pop_front();
}
}  // namespace

void Log::Write(std::string_view line) {
    std::lock_guard lock(gMutex);
    Keep(gLines, std::string(line));
}

void Log::Diag(std::string_view tag, std::string_view text) {
    std::lock_guard lock(gMutex);
    std::string line = "[";
    line += tag;
    line += "] ";
    line += text;
    Keep(gDiag, std::move(line));
}

std::vector<std::string> Log::Lines() {
    std::lock_guard lock(gMutex);
    // A copy, so the caller can walk it after the lock is released.
    return {gLines.begin(), gLines.end()};
}

std::vector<std::string> Log::DiagLines() {
    std::lock_guard lock(gMutex);
    return {gDiag.begin(), gDiag.end()};
}

bool Log::Contains(std::string_view line) {
    std::lock_guard lock(gMutex);
    for (const auto& l : gLines)
        if (l == line) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard lock(gMutex);
    gLines.clear();
    gDiag.clear();
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(gMutex);
    gEcho = echo;
}

}  // namespace scramble
