#pragma once
// A built navigation mesh as bytes, so it can be kept on disk and read back in a later run: the
// whole input it was built from (compared again on reading), its tile grid, every tile layer and
// the mesh tiles built from them.
#include <optional>
#include <string>
#include <string_view>

#include "engine/nav/NavMeshCache.h"

namespace rg::nav {

/// Write the input, grid, layers and tiles of `mesh` (its checksums are taken again on reading).
std::string EncodeMesh(const NavMeshCache::Entry& mesh);
/// Read what EncodeMesh wrote; nothing when `bytes` are not one whole mesh of this format.
std::optional<NavMeshCache::Entry> DecodeMesh(std::string_view bytes);

}  // namespace rg::nav
