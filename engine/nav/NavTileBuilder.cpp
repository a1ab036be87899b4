/*
 * Turns ground triangles into compressed tile layers with Recast. PlanTiles comes first and fixes
 * the bounds, tile counts and border that the other steps read; BuildTileLayers then voxelises,
 * filters, erodes and splits one tile into layers. BuildAllTileLayers runs that over the whole
 * grid on several threads, which share the inputs and the compressor but write to separate slots,
 * and joins the results in tile order.
 */
#include "engine/nav/NavTileBuilder.h"

#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <memory>
#include <thread>

namespace rg::nav {

namespace {

// Recast objects must go back through Recast's own free functions; these deleters let every early
// return in BuildTileLayers release them.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* h) const { rcFreeCompactHeightfield(h); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* l) const { rcFreeHeightfieldLayerSet(l); }
};

}  // namespace

// Height and radius round up and climb rounds down, so the voxel agent is never more able than the
// real one: with cells 0.3 high, a height of 2.0 needs 7 cells, while a climb of 0.5 allows only
// 1.
int WalkableHeightCells(const NavBuildSettings& s) {
    return static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
}
int WalkableClimbCells(const NavBuildSettings& s) {
    return static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
}
int WalkableRadiusCells(const NavBuildSettings& s) {
    return static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
}

TileGrid PlanTiles(const std::vector<float>& vertices, const NavBuildSettings& settings) {
    TileGrid grid;
    const int count = static_cast<int>(vertices.size() / 3);
    // Needs at least one vertex, as the library reads the first one unconditionally. It writes
    // three floats from each x on, so Vec3 must stay three packed floats.
    rcCalcBounds(vertices.data(), count, &grid.boundsMin.x, &grid.boundsMax.x);
    // Count the tiles in double first: the library's own int arithmetic overflows on a far
    // position.
    const double tileWidth = static_cast<double>(settings.cellSize) * settings.tileSize;
    // These are spans in tiles: cells of 0.25 and 64 cells to a tile make a tile 16 wide, so 100
    // units span 6.25 and count as floor(6.25) + 1 = 7 tiles.
    const double spanX = (static_cast<double>(grid.boundsMax.x) - grid.boundsMin.x) / tileWidth;
    const double spanZ = (static_cast<double>(grid.boundsMax.z) - grid.boundsMin.z) / tileWidth;
    const double spanY = static_cast<double>(grid.boundsMax.y) - grid.boundsMin.y;
    // The height test is in cells, since layer headers hold heights as unsigned shorts. A refused
    // grid keeps its bounds but has 0 x 0 tiles, which is what callers must test.
    if (!std::isfinite(spanX) || !std::isfinite(spanZ) || !std::isfinite(spanY) ||
        (std::floor(spanX) + 1) * (std::floor(spanZ) + 1) > kMaxTiles ||
        spanY / settings.cellHeight > 65535.0) {
        return grid;
    }
    int gw = 0;
    int gh = 0;
    rcCalcGridSize(&grid.boundsMin.x, &grid.boundsMax.x, settings.cellSize, &gw, &gh);
    const int ts = settings.tileSize;
    // Rounds up so a partly filled last tile is kept: 130 cells at 64 a tile give (130 + 63) / 64
    // = 3.
    grid.tilesX = (gw + ts - 1) / ts;
    grid.tilesZ = (gh + ts - 1) / ts;
    // Erosion reaches one agent radius inwards from the edge of the voxel field; the border must
    // be wider than that so the false edge never eats into the tile itself.
    grid.borderCells = WalkableRadiusCells(settings) + 3;
    return grid;
}

bool BuildTileLayers(const std::vector<float>& vertices, const std::vector<int>& indices,
                     const NavBuildSettings& settings, const TileGrid& grid, int tx, int tz,
                     dtTileCacheCompressor& compressor, std::vector<TileLayer>& out) {
    rcContext ctx(false);
    const float cs = settings.cellSize;
    const int ts = settings.tileSize;
    const int border = grid.borderCells;
    const int size = ts + 2 * border;
    const float tileWidth = static_cast<float>(ts) * cs;

    // The tile with a border of cells around it, so the walls of neighbours erode it alike.
    float bmin[3] = {grid.boundsMin.x + static_cast<float>(tx) * tileWidth, grid.boundsMin.y,
                     grid.boundsMin.z + static_cast<float>(tz) * tileWidth};
    // The height range is that of the whole ground for every tile, so cell heights mean the same
    // in all of them.
    float bmax[3] = {grid.boundsMin.x + static_cast<float>(tx + 1) * tileWidth, grid.boundsMax.y,
                     grid.boundsMin.z + static_cast<float>(tz + 1) * tileWidth};
    // Must widen by exactly the border counted in `size`: a 64-cell tile with a border of 6 is 76
    // cells across.
    bmin[0] -= static_cast<float>(border) * cs;
    bmin[2] -= static_cast<float>(border) * cs;
    bmax[0] += static_cast<float>(border) * cs;
    bmax[2] += static_cast<float>(border) * cs;

    const int walkableHeight = WalkableHeightCells(settings);
    const int walkableClimb = WalkableClimbCells(settings);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, cs, settings.cellHeight)) {
        return false;
    }
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    const int triangleCount = static_cast<int>(indices.size() / 3);
    // Zero means unwalkable; the marking call only sets triangles within the slope limit and
    // leaves the rest as they are.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, vertices.data(), vertexCount,
                            indices.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, vertices.data(), vertexCount, indices.data(), areas.data(),
                              triangleCount, *solid, walkableClimb)) {
        return false;
    }
    // The order matters: this filter can make low spans such as kerbs walkable, and the ledge
    // filter after it must still be able to reject them.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *compact)) {
        return false;
    }
    // Cells closer to an edge or wall than the agent's radius become unwalkable, so paths can
    // later treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, WalkableRadiusCells(settings), *compact)) {
        return false;
    }
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> layers(rcAllocHeightfieldLayerSet());
    // Passing the border cuts it off again, so layers are tileSize cells wide. A tile without
    // walkable ground gives no layers and still counts as a success.
    if (!layers || !rcBuildHeightfieldLayers(&ctx, *compact, border, walkableHeight, *layers)) {
        return false;
    }
    for (int i = 0; i < layers->nlayers; ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour's tile y is the world's z.
        header.ty = tz;
        header.tlayer = i;
        for (int k = 0; k < 3; ++k) {
            header.bmin[k] = layer.bmin[k];
            header.bmax[k] = layer.bmax[k];
        }
        // The header keeps these in bytes, so tileSize must not exceed 255.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &dataSize))) {
            // Layers appended before a failure stay in `out`.
            return false;
        }
        // The compressor's output is copied because Detour allocated it and it must be released
        // with dtFree.
        out.push_back(std::make_shared<const std::vector<unsigned char>>(data, data + dataSize));
        dtFree(data);
    }
    return true;
}

std::vector<TileLayer> BuildAllTileLayers(const std::vector<float>& vertices,
                                          const std::vector<int>& indices,
                                          const NavBuildSettings& settings, const TileGrid& grid,
                                          dtTileCacheCompressor& compressor, int threads,
                                          std::vector<std::pair<int, int>>& failed) {
    const int tileCount = grid.tilesX * grid.tilesZ;
    std::vector<std::vector<TileLayer>> perTile(static_cast<size_t>(std::max(tileCount, 0)));
    // Chars rather than bools: vector<bool> packs flags into shared bytes, and threads writing
    // neighbouring flags would race.
    std::vector<char> ok(perTile.size(), 0);
    std::atomic<int> next{0};
    const auto work = [&] {
        // The atomic counter hands each tile to one thread. With 3 tiles in x, index 7 is tile (1,
        // 2).
        for (int i; (i = next.fetch_add(1)) < tileCount;) {
            ok[static_cast<size_t>(i)] =
                BuildTileLayers(vertices, indices, settings, grid, i % grid.tilesX, i / grid.tilesX,
                                compressor, perTile[static_cast<size_t>(i)]);
        }
    };
    // The calling thread works too, so 4 threads and 10 tiles need 3 helpers; an empty grid gives
    // -1, held to 0.
    const int helpers = std::clamp(std::min(threads, tileCount) - 1, 0, 15);
    {
        std::vector<std::jthread> pool;
        pool.reserve(static_cast<size_t>(helpers));
        for (int t = 0; t < helpers; ++t) {
            pool.emplace_back(work);
        }
        work();
    }  // the pool joins here
    std::vector<TileLayer> layers;
    // Reading by index after the join makes the order independent of which thread finished first.
    // A failed tile is reported, yet any layers it did produce are still returned.
    for (int i = 0; i < tileCount; ++i) {
        if (!ok[static_cast<size_t>(i)]) {
            failed.emplace_back(i % grid.tilesX, i / grid.tilesX);
        }
        for (TileLayer& layer : perTile[static_cast<size_t>(i)]) {
            layers.push_back(std::move(layer));
        }
    }
    return layers;
}

}  // namespace rg::nav
