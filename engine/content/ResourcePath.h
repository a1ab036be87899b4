#pragma once
// Resource paths: "LevelData/100001" names content/LevelData/100001.json. Paths that come from
// data are outside input and are checked before use.
#include <string>

namespace rg {

/// A checked path to a resource under the content root, without extension ("" for none).
struct ResourcePath {
    std::string path;
    friend bool operator==(const ResourcePath&, const ResourcePath&) = default;
};

/// Return "" when `path` may name a resource, else why not (absolute, "..", empty parts,
/// backslashes, control characters). The message names the path.
std::string CheckResourcePath(const std::string& path);

}  // namespace rg
