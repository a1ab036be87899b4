#pragma once
// Which build of the game is running: what is kept on disk from one run for the next (a passed
// content check, say) is only reused by the very build that made it.
#include <string>

namespace rg {

/// Return the linker's build ids of the program and of every loaded library of the game's own
/// (their file names hold "railguard"), joined; empty when the linker wrote none, and then
/// nothing should be reused across runs.
std::string ProgramBuildId();

/// Return the linker's build ids of the game's own libraries (their file names hold
/// "railguard") and of the navigation libraries, joined, without the program's: what a content
/// check or a navigation mesh depends on. Every executable of the game's (the game, its tools,
/// its benchmarks) shares it, and a commit that changes only the program keeps it. Empty when
/// the linker wrote none.
std::string LibraryBuildId();

}  // namespace rg
