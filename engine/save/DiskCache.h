#pragma once
// What the game can always make again from its own inputs, kept on disk from one run for the next
// so the work is done once. The default folder is $XDG_CACHE_HOME/railguard (else
// ~/.cache/railguard).
//
// An entry is found by a key that names everything it was made from (the caller's job: the
// content's fingerprint, the build, the settings). Nothing read here is trusted on its face: an
// entry holds its own key and the length and hash of its bytes, and one that does not match them
// in every respect reads as missing, so the caller makes it again. Writes are atomic (a
// temporary file renamed into place), so copies of the game sharing the folder never see half an
// entry, and a failed write costs only the time saved next run. The folder is kept under a byte
// budget: the entries used longest ago go first.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FrameSystem.h"

namespace rg {

class DiskCache : public FrameSystem {
  public:
    static constexpr size_t kDefaultBudget = size_t{64} << 20;

    explicit DiskCache(std::filesystem::path folder, size_t budgetBytes = kDefaultBudget);

    /// Return the bytes kept under `key`, or nothing when there are none or they are damaged.
    std::optional<std::string> Read(std::string_view key) const;
    /// Return how many bytes reading `key` would take at most (its file's size), or nothing when
    /// there is no entry; nothing is read or checked.
    std::optional<size_t> SizeOf(std::string_view key) const;
    /// Keep `bytes` under `key`, replacing what was there; returns false (and logs why) when
    /// the entry could not be written.
    bool Write(std::string_view key, std::string_view bytes);

    const std::filesystem::path& folder() const { return folder_; }
    /// Return the file an entry of `key` is kept in (for tests that damage one).
    std::filesystem::path FileOf(std::string_view key) const;

  private:
    void Trim();

    std::filesystem::path folder_;
    size_t budget_;
};

}  // namespace rg
