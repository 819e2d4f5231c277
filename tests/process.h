// Running a program as a process in tests: its exit code and everything it
// wrote (stdout and stderr together).
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct ProcessOutcome {
    int exitCode = -1; ///< -1: it did not exit by itself (a signal) or could not start
    std::string output;
};

/// Runs `command` in the shell with stderr joined to stdout.
inline ProcessOutcome RunProcess(const std::string& command) {
    ProcessOutcome o;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return o;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        o.output.append(buffer, n);
    const int status = pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

} // namespace testing_support
