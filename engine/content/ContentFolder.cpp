/*
 * Chooses the folder the game reads its content from. A folder the caller names wins unchecked;
 * otherwise the running executable's path yields a candidate list, and the first entry that is a
 * directory is returned.
 */
#include "engine/content/ContentFolder.h"

#include <system_error>

namespace rg {

namespace fs = std::filesystem;

fs::path RunningExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

std::vector<fs::path> ContentFolderCandidates(const fs::path& executable) {
    std::vector<fs::path> folders;
    if (!executable.empty()) {
        // The path is joined and normalised as text, without touching the disk:
        // /opt/rg/bin/railguard gives /opt/rg/share/railguard/content.
        folders.push_back((executable.parent_path() / ".." / "share" / "railguard" / "content")
                              .lexically_normal());
    }
    const fs::path configured = fs::path(RG_DEFAULT_CONTENT_DIR).lexically_normal();
    // Equal paths are listed once, so the error message does not name the same folder twice.
    if (folders.empty() || folders.front() != configured) {
        folders.push_back(configured);
    }
    return folders;
}

fs::path FindContentFolder(const fs::path& chosen, const std::vector<fs::path>& candidates) {
    if (!chosen.empty()) {
        return chosen;
    }
    std::string tried;
    for (const fs::path& folder : candidates) {
        // With an error code, a candidate that cannot be examined counts as missing and the search
        // goes on.
        std::error_code ec;
        if (fs::is_directory(folder, ec)) {
            return folder;
        }
        tried += (tried.empty() ? "" : ", ") + folder.string();
    }
    throw ContentFolderMissing("no content folder found (looked in " + tried +
                               "); name one with --content DIR");
}

fs::path FindContentFolder(const fs::path& chosen) {
    return FindContentFolder(chosen, ContentFolderCandidates(RunningExecutable()));
}

fs::path ShippedCacheFolder(const fs::path& executable) {
    if (executable.empty()) {
        return {};
    }
    return (executable.parent_path() / ".." / "share" / "railguard" / "cache").lexically_normal();
}

}  // namespace rg
