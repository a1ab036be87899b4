#pragma once
// Rasterises world triangles into the compressed tile layers a tile cache is filled with.
// Internal to the navigation service.
#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/nav/NavBuildSettings.h"

class dtTileCache;
struct dtTileCacheCompressor;

namespace rg::nav {

/// The grid a set of triangles is tiled on.
struct TileGrid {
    Vec3 boundsMin{0, 0, 0};
    Vec3 boundsMax{0, 0, 0};
    int tilesX = 0;
    int tilesZ = 0;
    int borderCells = 0;
};

/// Most tiles one navigation mesh may have.
inline constexpr int kMaxTiles = 1 << 14;

/// Return the tile grid covering the triangles; a grid of 0 x 0 tiles when they span more than
/// kMaxTiles tiles (or lie outside finite space).
TileGrid PlanTiles(const std::vector<float>& vertices, const NavBuildSettings& settings);

/// One tile layer as the tile cache stores it (header and compressed cells). Layers are never
/// written after they are built, so a kept mesh and a live tile cache share them.
using TileLayer = std::shared_ptr<const std::vector<unsigned char>>;

/// One navigation-mesh tile as Detour creates it from a layer, before a mesh links it in (the
/// mesh writes its links into the bytes it is given, so each mesh adds a copy).
using MeshTile = std::shared_ptr<const std::vector<unsigned char>>;

/// Rasterise tile (tx, tz) and append its layers to `out`; returns false when Recast fails.
bool BuildTileLayers(const std::vector<float>& vertices, const std::vector<int>& indices,
                     const NavBuildSettings& settings, const TileGrid& grid, int tx, int tz,
                     dtTileCacheCompressor& compressor, std::vector<TileLayer>& out);

/// Rasterise every tile of `grid`, on up to `threads` threads (the tiles do not depend on each
/// other), and return the layers in tile order (rows of x, then z) whatever the threads did.
/// `failed` gets the tiles (x, z) Recast could not build.
std::vector<TileLayer> BuildAllTileLayers(const std::vector<float>& vertices,
                                          const std::vector<int>& indices,
                                          const NavBuildSettings& settings, const TileGrid& grid,
                                          dtTileCacheCompressor& compressor, int threads,
                                          std::vector<std::pair<int, int>>& failed);

/// Return how many voxels an agent needs vertically, may climb, and keeps from walls.
int WalkableHeightCells(const NavBuildSettings& s);
int WalkableClimbCells(const NavBuildSettings& s);
int WalkableRadiusCells(const NavBuildSettings& s);

}  // namespace rg::nav
