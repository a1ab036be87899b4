#pragma once
// Which build of the game is running: what is kept on disk from one run for the next (a passed
// content check, say) is only reused by the very build that made it.
#include <string>

namespace rg {

/// Return the linker's build ids of the program and of every loaded library of the game's own
/// (their file names hold "railguard"), joined; empty when the linker wrote none, and then
/// nothing should be reused across runs.
std::string ProgramBuildId();

}  // namespace rg
