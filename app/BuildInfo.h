#pragma once
// What this build is: the version the project declares and the commit it was built from.

namespace rg::app {

/// Return the commit the build was made from ("<hash>", "<hash>-dirty" with uncommitted
/// changes, "unknown" outside a git checkout).
const char* BuildCommit();

}  // namespace rg::app
