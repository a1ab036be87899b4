#pragma once
// Plain-text log lines at information level, through spdlog. Every line is also kept in a small
// in-memory journal so scripted runs can report the lines logged since their last snapshot.
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace rg::log {

/// Set up the process-wide logger (stderr, "[level] message"). Safe to call more than once.
void Init();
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
