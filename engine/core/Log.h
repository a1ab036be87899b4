#pragma once
// Plain-text log lines at information level, through spdlog. Every line is also kept in a small
// in-memory journal so scripted runs can report the lines logged since their last snapshot.
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace rg::log {

/// Set up the process-wide logger (stderr, "[level] message"), at information level or at the
/// level SPDLOG_LEVEL names ("debug", or "railguard=debug" among other loggers' levels). Safe to
/// call more than once.
void Init();
/// Return whether `name` is a level: trace, debug, info, warn, error, critical or off.
bool IsLevelName(const std::string& name);
/// Show the lines at level `name` (see IsLevelName) and above on stderr from now on; the journal
/// of scripted runs keeps every line at information level and above whatever the level.
void SetLevel(const std::string& name);
/// Return the lines logged since the last call and forget them.
std::vector<std::string> TakeJournal();
/// Return the number of lines logged at warning level or above since start.
int WarningCount();

template <typename... A>
void Info(spdlog::format_string_t<A...> fmt, A&&... args) {
    Init();
    spdlog::info(fmt, std::forward<A>(args)...);
}
template <typename... A>
void Warn(spdlog::format_string_t<A...> fmt, A&&... args) {
    Init();
    spdlog::warn(fmt, std::forward<A>(args)...);
}
template <typename... A>
void Error(spdlog::format_string_t<A...> fmt, A&&... args) {
    Init();
    spdlog::error(fmt, std::forward<A>(args)...);
}

}  // namespace rg::log
