/*
 * Checks the spelling of a path without touching the disk and stops at the first broken rule,
 * whose reason goes into the returned message.
 */
#include "engine/content/ResourcePath.h"

namespace rg {

std::string CheckResourcePath(const std::string& path) {
    auto refuse = [&](const char* why) {
        return "resource path \"" + path + "\" is refused: " + why;
    };
    if (path.empty()) {
        return refuse("it is empty");
    }
    if (path.front() == '/' || path.front() == '~' || (path.size() > 1 && path[1] == ':')) {
        return refuse("it is absolute");
    }
    for (char c : path) {
        if (c == '\\') {
            return refuse("it contains a backslash");
        }
        // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and
        // count as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            return refuse("it contains a control character");
        }
    }
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: "a/" gives "a", then an empty
    // part at start 2.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            return refuse("it contains \"..\"");
        }
        if (part.empty() || part == ".") {
            return refuse("it has an empty or \".\" part");
        }
        start = end + 1;
    }
    return {};
}

}  // namespace rg
