#pragma once
// Runs a shell command, as a player would start the program, and gives what it printed and how it
// ended.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace scramble::testing {

struct CommandRun {
    std::string printed;
    /// The exit status, or -1 when the command did not exit (a signal ended it) or could not start.
    int status = -1;
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.printed.append(buffer, n);
    int status = pclose(pipe);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

}  // namespace scramble::testing
