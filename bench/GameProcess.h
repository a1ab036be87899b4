#pragma once
// Running the game executable from a benchmark: in a child process with its output read line by
// line as it comes (a line's arrival time is when the game printed it), its errors thrown away,
// and its exit status, wall time and peak memory taken when it ends.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rg::bench {

struct ProcessRun {
    bool exitedZero = false;
    double wallSeconds = 0;
    double peakMegabytes = 0;
};

/// Run `args` (the executable first) with `env` set in the child on top of this environment;
/// `onLine` gets each line of standard output and the seconds since the start when it came.
inline ProcessRun RunProcess(std::vector<std::string> args,
                             const std::vector<std::pair<std::string, std::string>>& env,
                             const std::function<void(const std::string&, double)>& onLine) {
    ProcessRun run;
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::freopen("/dev/null", "w", stderr);
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string pending;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            onLine(pending.substr(0, end), seconds());
            pending.erase(0, end + 1);
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.wallSeconds = seconds();
    run.exitedZero = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return run;
}

}  // namespace rg::bench
