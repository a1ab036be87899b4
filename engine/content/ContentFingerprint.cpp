#include "engine/content/ContentFingerprint.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Hash.h"
#include "engine/core/RegularFile.h"

namespace rg {

namespace fs = std::filesystem;

namespace {

bool IsInside(const fs::path& root, const fs::path& file) {
    auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return r == root.end();
}

// The files to hash, relative to the root, or nothing when the folder holds what content may
// not: a link out of the root, a special file, or a folder met twice (a bind mount loop).
std::optional<std::vector<fs::path>> ListFiles(const fs::path& root) {
    std::error_code ec;
    const fs::path base = fs::canonical(root, ec);
    if (ec || !fs::is_directory(base, ec)) {
        return std::nullopt;
    }
    std::vector<fs::path> files;
    std::set<std::pair<dev_t, ino_t>> folders;
    std::vector<fs::path> pending{base};
    while (!pending.empty()) {
        const fs::path folder = std::move(pending.back());
        pending.pop_back();
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !folders.insert({st.st_dev, st.st_ino}).second) {
            return std::nullopt;
        }
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& path = it->path();
            const fs::file_status own = it->symlink_status(ec);
            if (ec) {
                return std::nullopt;
            }
            if (fs::is_directory(own)) {
                pending.push_back(path);
                continue;
            }
            if (fs::is_symlink(own)) {
                // A link is followed only to a file inside the root; a linked folder inside it
                // is hashed where it really is, and anything else is refused.
                const fs::path target = fs::weakly_canonical(path, ec);
                if (ec || !IsInside(base, target)) {
                    return std::nullopt;
                }
                if (fs::is_directory(target, ec)) {
                    continue;
                }
                if (!fs::is_regular_file(target, ec)) {
                    return std::nullopt;
                }
            } else if (!fs::is_regular_file(own)) {
                return std::nullopt;  // a FIFO, socket or device would block or never end
            }
            files.push_back(path.lexically_relative(base));
        }
        if (ec) {
            return std::nullopt;
        }
    }
    return files;
}

}  // namespace

std::optional<std::string> ContentFingerprint(const fs::path& root) {
    std::optional<std::vector<fs::path>> listed = ListFiles(root);
    if (!listed || listed->empty()) {
        return std::nullopt;
    }
    std::vector<fs::path>& files = *listed;
    std::sort(files.begin(), files.end());  // the walk's order is the file system's
    const fs::path base = fs::canonical(root);
    uint64_t h = kHashSeed;
    uintmax_t total = 0;
    for (const fs::path& file : files) {
        const RegularFileRead read = ReadRegularFile(base / file, kMaxContentFileBytes);
        if (!read.ok()) {
            return std::nullopt;
        }
        const std::string& bytes = read.text;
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
