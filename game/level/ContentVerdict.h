#pragma once
// The start-up check of the playable content, done once per content and build. The check is a
// function of the content's bytes and of the game's libraries alone: once passed, it is
// remembered under both (the content's fingerprint and the libraries' build ids), and a later
// start on the same bytes with the same libraries skips it. The verdict is looked for in the
// player's cache folder and in the cache the build ships (which the build makes by running this
// same check); any change to the content or the libraries checks again.
#include <string>

namespace rg {
class DiskCache;
class Resources;
}  // namespace rg

namespace rg::game {

/// Check everything the game can reach (CheckPlayableContent) unless the verdict for this content
/// and these libraries says it passed; keep the verdict in `cache` when it passes. Returns the
/// content's fingerprint ("" when it has none). When problems are found, logs all but the first
/// and throws the first.
std::string CheckPlayableContentOnce(Resources& resources, DiskCache& cache);

}  // namespace rg::game
