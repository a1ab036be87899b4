/*
 * Lists the regular files under a folder, sorts them by relative path and folds each one's path,
 * length and bytes into a single running hash. The text returned joins the file count, byte total
 * and hash. A file that cannot be opened or read ends the work with no result, not a partial one.
 */
#include "engine/content/ContentFingerprint.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/core/Hash.h"

namespace rg {

namespace fs = std::filesystem;

std::optional<std::string> ContentFingerprint(const fs::path& root) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator
             it(root, fs::directory_options::follow_directory_symlink, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            // Relative to `root`, so the same content in another folder gives the same text.
            files.push_back(it->path().lexically_relative(root));
        }
    }
    // A folder without regular files gives no fingerprint either.
    if (ec || files.empty()) {
        return std::nullopt;
    }
    std::sort(files.begin(), files.end());  // the walk's order is the file system's
    uint64_t h = kHashSeed;
    uintmax_t total = 0;
    std::string bytes;
    for (const fs::path& file : files) {
        // Opened at its end so that tellg gives the size; after a failed open tellg returns -1.
        std::ifstream in(root / file, std::ios::binary | std::ios::ate);
        const std::streamoff size = in.tellg();
        if (!in || size < 0) {
            return std::nullopt;
        }
        bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        if (!in.read(bytes.data(), size)) {
            return std::nullopt;
        }
        // Path and length go in too, so moving bytes from one file to the next is a change.
        const std::string name = file.generic_string();
        const uint64_t sizes[] = {name.size(), bytes.size()};
        h = HashBytes(sizes, sizeof sizes, h);
        h = HashText(name, h);
        h = HashText(bytes, h);
        total += bytes.size();
    }
    char text[64];
    std::snprintf(text, sizeof text, "%zu files %ju bytes %016llx", files.size(), total,
                  static_cast<unsigned long long>(h));
    return text;
}

}  // namespace rg
