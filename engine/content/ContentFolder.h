#pragma once
// Where the content folder is. An installed game keeps it beside its executable:
// <prefix>/share/railguard/content for <prefix>/games/railguard or <prefix>/bin/railguard, so a
// whole install can be moved or copied anywhere. A build run from its own tree finds none there
// and uses the folder the build was configured with (the source tree's content/). A folder named
// on the command line wins over both.
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace rg {

/// No content folder was found; the message names every folder tried.
class ContentFolderMissing : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Return the path of the running executable (empty when the system cannot tell).
std::filesystem::path RunningExecutable();

/// Return the folders searched for the content, in order, for the executable at `executable`:
/// ../share/railguard/content beside it, then the folder the build was configured with.
std::vector<std::filesystem::path> ContentFolderCandidates(const std::filesystem::path& executable);

/// Return the content folder to play: `chosen` when it is not empty, else the first of
/// `candidates` that is a folder. Throws ContentFolderMissing naming every folder tried and
/// pointing to --content.
std::filesystem::path FindContentFolder(const std::filesystem::path& chosen,
                                        const std::vector<std::filesystem::path>& candidates);
/// Return FindContentFolder(chosen, ContentFolderCandidates(RunningExecutable())).
std::filesystem::path FindContentFolder(const std::filesystem::path& chosen = {});

/// Return the folder of the cache that comes with the executable at `executable`:
/// ../share/railguard/cache beside it (an install's, and in a build tree the one the build fills
/// from the content: <build>/share/railguard/cache). Empty when `executable` is.
std::filesystem::path ShippedCacheFolder(const std::filesystem::path& executable);

}  // namespace rg
