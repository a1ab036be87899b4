/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction.
 */
#include "app/ScratchFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>
#include <vector>

namespace rg::app {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp writes the unique suffix over the six X's in place, so it needs a writable,
    // null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        throw std::runtime_error("cannot make a temporary folder like " + pattern);
    }
    path_ = name.data();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;  // nothing to do about a folder that cannot be removed
    std::filesystem::remove_all(path_, ec);
}

}  // namespace rg::app
