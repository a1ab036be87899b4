#pragma once
// The level of the lines the log shows (Log.h). At start-up it is the level SPDLOG_LEVEL names,
// as spdlog's own loaders read it ("debug", or "railguard=debug" among other loggers' levels),
// else information level; the command line can set another.
#include <string>

namespace rg::log {

/// Return whether `name` is a level: trace, debug, info, warn, error, critical or off.
bool IsLevelName(const std::string& name);
/// Show the lines at level `name` (see IsLevelName) and above on stderr from now on; the journal
/// of scripted runs keeps every line at information level and above whatever the level.
void SetLevel(const std::string& name);

}  // namespace rg::log
