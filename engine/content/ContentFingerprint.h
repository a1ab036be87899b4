#pragma once
// A short text that changes whenever anything in a content folder does: every file's path,
// length and bytes are in it. What was worked out from the content once (its check, say) can be
// kept under it and reused while the content stays the same.
#include <filesystem>
#include <optional>
#include <string>

namespace rg {

/// Return the fingerprint of every regular file under `root`, or nothing when the folder or a
/// file in it cannot be read (then nothing worked out from it should be reused).
std::optional<std::string> ContentFingerprint(const std::filesystem::path& root);

}  // namespace rg
