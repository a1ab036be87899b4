#pragma once
// A short text that changes whenever anything in a content folder does: every file's path,
// length and bytes are in it. What was worked out from the content once (its check, say) can be
// kept under it and reused while the content stays the same.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace rg {

/// The largest content file hashed; the biggest shipped file (a level scene) is far below it.
inline constexpr size_t kMaxContentFileBytes = size_t{64} << 20;

/// Return the fingerprint of every file under `root`, or nothing when the folder or a file in it
/// cannot be read, or the folder holds what content may not (a link that leads out of it, a
/// FIFO, a device, a folder met twice): then nothing worked out from it should be reused. Links
/// inside the root are not walked into, so a link loop ends the walk at once.
std::optional<std::string> ContentFingerprint(const std::filesystem::path& root);

}  // namespace rg
