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
//
// A second, read-only folder may stand behind it: the cache the build made and ships with the
// game (the content check's verdict, every level's navigation mesh). An entry missing from the
// cache's own folder, or damaged there, is looked for there too, under the same rules; nothing
// is ever written to it.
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

    /// Keep entries in `folder`, and read what it lacks from `shipped` when that is given.
    explicit DiskCache(std::filesystem::path folder, size_t budgetBytes = kDefaultBudget,
                       std::filesystem::path shipped = {});

    /// Return the bytes kept under `key`, or nothing when there are none or they are damaged.
    std::optional<std::string> Read(std::string_view key) const;
    /// Return how many bytes reading `key` would take at most (its file's size, in the folder or
    /// else the shipped one), or nothing when there is no entry; nothing is read or checked.
    std::optional<size_t> SizeOf(std::string_view key) const;
    /// Keep `bytes` under `key`, replacing what was there; returns false (and logs why) when
    /// the entry could not be written.
    bool Write(std::string_view key, std::string_view bytes);

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& shipped() const { return shipped_; }
    /// Return the file an entry of `key` is kept in (for tests that damage one).
    std::filesystem::path FileOf(std::string_view key) const;

  private:
    void Trim();
    /// Return the bytes of the entry of `key` in `folder`, or nothing.
    std::optional<std::string> ReadFrom(const std::filesystem::path& folder, std::string_view key,
                                        bool markUsed) const;

    std::filesystem::path folder_;
    std::filesystem::path shipped_;
    size_t budget_;
};

}  // namespace rg
