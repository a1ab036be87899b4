#include "engine/nav/NavWorld.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavTileBuilder.h"

namespace rg {

namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kLayersPerTile = 4;  // room for stacked floors in one tile
constexpr int kMaxPathPolys = 256;

/// Stores tile layers as they are: the levels are small, and copying beats a compressor we
/// would have to ship.
struct PlainCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxSize, int* compressedSize) override {
        if (bufferSize > maxSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

/// Marks every polygon walkable and hands the off-mesh links to each tile as it is built
/// (Detour keeps the links whose start lies in that tile).
struct LinkMeshProcess : dtTileCacheMeshProcess {
    std::vector<float> verts;
    std::vector<float> radii;
    std::vector<unsigned char> dirs;
    std::vector<unsigned char> areas;
    std::vector<unsigned short> flags;
    std::vector<unsigned int> ids;
    /// When set, a copy of every tile made is added here.
    std::vector<nav::MeshTile>* made = nullptr;

    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) {
                polyAreas[i] = 0;
            }
            polyFlags[i] = kWalkFlag;
        }
        params->offMeshConVerts = verts.data();
        params->offMeshConRad = radii.data();
        params->offMeshConDir = dirs.data();
        params->offMeshConAreas = areas.data();
        params->offMeshConFlags = flags.data();
        params->offMeshConUserID = ids.data();
        params->offMeshConCount = static_cast<int>(radii.size());
        if (made) {
            // The cache makes the tile from these very parameters right after this call; making
            // it here too gives the same bytes before the mesh links them.
            unsigned char* data = nullptr;
            int size = 0;
            if (dtCreateNavMeshData(params, &data, &size)) {
                made->push_back(
                    std::make_shared<const std::vector<unsigned char>>(data, data + size));
                dtFree(data);
            }
        }
    }
};

struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CacheDeleter {
    void operator()(dtTileCache* c) const { dtFreeTileCache(c); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

int NextPow2(int v) {
    int p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) {
        ++r;
    }
    return r;
}

/// Threads for rasterising `tiles` tiles: the machine's cores, at most four (the game has other
/// work and the builds are short), none extra for a handful of tiles.
int BuildThreads(int tiles) {
    if (tiles < 8) {
        return 1;
    }
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, 4);
}

// `v` held to [lo, hi]; `fallback` when it is not a number at all.
float Within(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Hold every setting to what Recast and Detour build with (content is checked against the same
// limits when it loads; code may still ask for anything).
NavBuildSettings Sanitised(const NavBuildSettings& requested) {
    const NavFieldLimits& k = kNavFieldLimits;
    const NavBuildSettings defaults;
    NavBuildSettings s = requested;
    s.cellSize = Within(s.cellSize, k.minCell, k.maxCell, defaults.cellSize);
    s.cellHeight = Within(s.cellHeight, k.minCell, k.maxCell, defaults.cellHeight);
    // Heights and climbs in voxels are stored in bytes; the radius sets the tile border.
    const float maxHeight = std::min(k.maxAgentSize, 250.0f * s.cellHeight);
    const float maxRadius =
        std::min(k.maxAgentSize, static_cast<float>(k.maxRadiusCells) * s.cellSize);
    s.agentHeight = Within(s.agentHeight, s.cellHeight, maxHeight, defaults.agentHeight);
    s.agentRadius = Within(s.agentRadius, 0.0f, maxRadius, defaults.agentRadius);
    s.agentMaxClimb = Within(s.agentMaxClimb, 0.0f, maxHeight, defaults.agentMaxClimb);
    s.agentMaxSlope = Within(s.agentMaxSlope, 0.0f, 90.0f, defaults.agentMaxSlope);
    // A tile layer stores its width in a byte, border included.
    const int border = nav::WalkableRadiusCells(s) + 3;
    s.tileSize = std::clamp(s.tileSize, k.minTileSize, k.maxTileSize - 2 * border);
    s.maxObstacles = std::clamp(s.maxObstacles, 1, k.maxObstacles);
    s.maxAgents = std::clamp(s.maxAgents, 1, k.maxAgents);
    if (s.agentHeight != requested.agentHeight || s.agentRadius != requested.agentRadius ||
        s.agentMaxClimb != requested.agentMaxClimb || s.tileSize != requested.tileSize ||
        s.cellSize != requested.cellSize || s.cellHeight != requested.cellHeight) {
        log::Warn(
            "navigation: settings held to what the mesh builder accepts (cell {} x {}, "
            "agent height {}, radius {}, climb {}, tile {})",
            s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.tileSize);
    }
    return s;
}

}  // namespace

struct NavWorld::PendingObstacle {
    enum class Kind { Box, Cylinder } kind = Kind::Box;
    Vec3 a{0, 0, 0};  // box centre or cylinder base
    Vec3 b{0, 0, 0};  // box half sizes, or (radius, height, 0)
    float yawRadians = 0;
};

struct NavWorld::Detour {
    PlainCompressor compressor;
    dtTileCacheAlloc allocator;
    LinkMeshProcess process;
    // The tile layers the cache reads (it does not own them); declared before the cache so they
    // outlive it.
    std::vector<nav::TileLayer> layers;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtTileCache, CacheDeleter> cache;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    nav::TileGrid grid;
    dtQueryFilter filter;

    struct Link {
        bool live = false;
        NavLinkDef def;
    };
    std::vector<Link> links;

    struct Obstacle {
        bool live = false;
        dtObstacleRef ref = 0;  // 0 until the cache accepted it
        PendingObstacle shape;
    };
    std::vector<Obstacle> obstacles;
    std::vector<dtObstacleRef> pendingRemovals;
    bool cacheDirty = false;

    /// Set up the tile cache and mesh from `reuse` or, without it, from `input` (kept in `kept`
    /// when given, which then takes `input`); false when Detour refused what `reuse` holds.
    bool Assemble(const NavBuildSettings& settings, NavMeshCache::Input& input,
                  const NavMeshCache::Entry* reuse, NavMeshCache* kept);

    /// Drop the mesh, its cache, query and crowd (links and obstacles stay).
    void Reset() {
        crowd.reset();
        cache.reset();
        query.reset();
        mesh.reset();
        layers.clear();
    }

    /// Build every tile of the mesh from the cache's layers, in tile order; with `made`, also
    /// collect a copy of each tile as it was made, in the order it joined the mesh.
    void BuildMeshTiles(std::vector<nav::MeshTile>* made) {
        process.made = made;
        for (int tz = 0; tz < grid.tilesZ; ++tz) {
            for (int tx = 0; tx < grid.tilesX; ++tx) {
                cache->buildNavMeshTilesAt(tx, tz, mesh.get());
            }
        }
        process.made = nullptr;
    }

    /// Add tiles BuildMeshTiles collected, each as a copy the mesh owns; false when the mesh
    /// refuses one.
    bool AddMeshTiles(const std::vector<nav::MeshTile>& tiles) {
        for (const nav::MeshTile& tile : tiles) {
            const int size = static_cast<int>(tile->size());
            auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
            if (!data) {
                return false;
            }
            std::memcpy(data, tile->data(), tile->size());
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                return false;
            }
        }
        return true;
    }

    int LiveTileCount() const {
        int count = 0;
        const dtNavMesh& m = *mesh;
        for (int i = 0; i < m.getMaxTiles(); ++i) {
            count += m.getTile(i)->header ? 1 : 0;
        }
        return count;
    }

    void RefreshLinkArrays() {
        process.verts.clear();
        process.radii.clear();
        process.dirs.clear();
        process.areas.clear();
        process.flags.clear();
        process.ids.clear();
        for (size_t i = 0; i < links.size(); ++i) {
            if (!links[i].live) {
                continue;
            }
            const NavLinkDef& l = links[i].def;
            process.verts.insert(process.verts.end(),
                                 {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
            process.radii.push_back(l.radius);
            process.dirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
            process.areas.push_back(0);
            process.flags.push_back(kWalkFlag);
            process.ids.push_back(static_cast<unsigned int>(i));
        }
    }
};

NavWorld::NavWorld() : detour_(std::make_unique<Detour>()) {
    detour_->filter.setIncludeFlags(kWalkFlag);
    detour_->filter.setExcludeFlags(0);
}

NavWorld::~NavWorld() = default;

NavWorld& NavWorld::Build(Scene& scene, const NavBuildSettings& settings) {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    nav::CollectGroundTriangles(scene, vertices, indices);
    auto world = std::make_unique<NavWorld>();
    world->BuildFromTriangles(vertices, indices, settings, &NavMeshCache::Of(scene.engine()));
    if (!world->hasMesh()) {
        log::Warn("scene \"{}\" has no walkable ground on layer {}: no navigation mesh",
                  scene.name(), kGroundLayer);
    }
    return scene.SetData(std::move(world));
}

void NavWorld::BuildFromTriangles(const std::vector<Vec3>& vertices,
                                  const std::vector<int>& indices,
                                  const NavBuildSettings& requested, NavMeshCache* kept) {
    static uint64_t builds = 0;  // ids only; nothing else is shared between worlds
    buildId_ = ++builds;
    settings_ = Sanitised(requested);
    detour_->Reset();
    // A rebuild starts afresh: the components re-add their obstacles and links, since their
    // handles name the old build.
    detour_->obstacles.clear();
    detour_->pendingRemovals.clear();
    detour_->links.clear();
    detour_->RefreshLinkArrays();
    if (indices.size() < 3 || vertices.empty()) {
        return;
    }
    NavMeshCache::Input input;
    input.vertices.reserve(vertices.size() * 3);
    for (const Vec3& v : vertices) {
        input.vertices.insert(input.vertices.end(), {v.x, v.y, v.z});
    }
    input.indices = indices;
    input.settings = settings_;
    input.Seal();
    std::shared_ptr<const NavMeshCache::Entry> reuse = kept ? kept->Find(input) : nullptr;
    if (!detour_->Assemble(settings_, input, reuse.get(), kept)) {
        // A kept mesh that Detour refuses is not trusted again: build it from the ground.
        log::Warn("navigation: a kept mesh was refused; building it again");
        detour_->Assemble(settings_, input, nullptr, kept);
    }
}

bool NavWorld::Detour::Assemble(const NavBuildSettings& settings, NavMeshCache::Input& input,
                                const NavMeshCache::Entry* reuse, NavMeshCache* kept) {
    Reset();
    grid = reuse ? reuse->grid : nav::PlanTiles(input.vertices, settings);
    if (grid.tilesX <= 0 || grid.tilesZ <= 0) {
        log::Error(
            "navigation: the ground spans too far for a navigation mesh (more than {} "
            "tiles); none is built",
            nav::kMaxTiles);
        return true;
    }
    const int tileCount = std::max(grid.tilesX * grid.tilesZ, 1);

    dtTileCacheParams cp{};
    cp.orig[0] = grid.boundsMin.x;
    cp.orig[1] = grid.boundsMin.y;
    cp.orig[2] = grid.boundsMin.z;
    cp.cs = settings.cellSize;
    cp.ch = settings.cellHeight;
    cp.width = settings.tileSize;
    cp.height = settings.tileSize;
    cp.walkableHeight = settings.agentHeight;
    cp.walkableRadius = settings.agentRadius;
    cp.walkableClimb = settings.agentMaxClimb;
    cp.maxSimplificationError = 1.3f;
    cp.maxTiles = tileCount * kLayersPerTile;
    cp.maxObstacles = settings.maxObstacles;
    cache.reset(dtAllocTileCache());
    if (!cache || dtStatusFailed(cache->init(&cp, &allocator, &compressor, &process))) {
        log::Error("navigation: the tile cache could not be set up");
        cache.reset();
        return true;
    }

    // Tile and polygon ids share 22 bits of a polygon reference.
    const int tileBits = std::min(Log2(NextPow2(tileCount * kLayersPerTile)), 14);
    dtNavMeshParams mp{};
    mp.orig[0] = grid.boundsMin.x;
    mp.orig[1] = grid.boundsMin.y;
    mp.orig[2] = grid.boundsMin.z;
    mp.tileWidth = static_cast<float>(settings.tileSize) * settings.cellSize;
    mp.tileHeight = mp.tileWidth;
    mp.maxTiles = 1 << tileBits;
    mp.maxPolys = 1 << (22 - tileBits);
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&mp))) {
        log::Error("navigation: the navigation mesh could not be set up");
        mesh.reset();
        cache.reset();
        return true;
    }
    if (reuse) {
        layers = reuse->layers;
    } else {
        std::vector<std::pair<int, int>> failed;
        layers = nav::BuildAllTileLayers(input.vertices, input.indices, settings, grid, compressor,
                                         BuildThreads(tileCount), failed);
        for (const auto& [tx, tz] : failed) {
            log::Error("navigation: tile {},{} failed to build", tx, tz);
        }
    }
    // The layers stay in the cache even when the tiles come kept: an obstacle rebuilds the
    // tiles it touches from them.
    bool added = true;
    for (const nav::TileLayer& layer : layers) {
        // The cache only reads the layer: it is shared with the kept copy.
        auto* data = const_cast<unsigned char*>(layer->data());
        if (dtStatusFailed(cache->addTile(data, static_cast<int>(layer->size()), 0, nullptr))) {
            added = false;
        }
    }
    if (reuse && !added) {
        return false;
    }
    if (!added) {
        log::Error("navigation: a tile layer could not be added");
    }
    if (reuse && !reuse->tiles.empty()) {
        if (!AddMeshTiles(reuse->tiles)) {
            return false;
        }
    } else {
        // Keep what a fresh build made only when the mesh holds exactly those tiles, so adding
        // them back in the same order makes the same mesh.
        std::vector<nav::MeshTile> built;
        BuildMeshTiles(kept && !reuse ? &built : nullptr);
        if (kept && !reuse && added) {
            if (static_cast<size_t>(LiveTileCount()) != built.size()) {
                built.clear();
            }
            kept->Store(std::move(input), grid, layers, std::move(built));
        }
    }
    query.reset(dtAllocNavMeshQuery());
    query->init(mesh.get(), 2048);
    crowd.reset(dtAllocCrowd());
    crowd->init(settings.maxAgents, std::max(settings.agentRadius, 0.1f) * 2, mesh.get());
    crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    return true;
}

bool NavWorld::hasMesh() const {
    const dtNavMesh* mesh = detour_->mesh.get();
    if (!mesh) {
        return false;
    }
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header && tile->header->polyCount > 0) {
            return true;
        }
    }
    return false;
}

bool NavWorld::NearestPoint(const Vec3& p, Vec3& out, const Vec3& searchExtents) const {
    if (!detour_->query) {
        return false;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    detour_->query->findNearestPoly(&p.x, &searchExtents.x, &detour_->filter, &ref, nearest);
    if (!ref) {
        return false;
    }
    out = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

namespace {

/// Sum the straight-path segment lengths through a corridor of polygons.
float StraightLength(const dtNavMeshQuery& query, const float* from, const float* to,
                     const dtPolyRef* path, int pathCount) {
    float points[kMaxPathPolys * 3];
    unsigned char flags[kMaxPathPolys];
    dtPolyRef refs[kMaxPathPolys];
    int count = 0;
    query.findStraightPath(from, to, path, pathCount, points, flags, refs, &count, kMaxPathPolys);
    float length = 0;
    for (int i = 1; i < count; ++i) {
        length += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
    }
    return length;
}

}  // namespace

float NavWorld::PathLength(const Vec3& from, const Vec3& to) const {
    constexpr float kNoPath = std::numeric_limits<float>::infinity();
    const Detour& d = *detour_;
    if (!d.query) {
        return kNoPath;
    }
    const float extents[3] = {2, 4, 2};
    dtPolyRef a = 0;
    dtPolyRef b = 0;
    float pa[3];
    float pb[3];
    d.query->findNearestPoly(&from.x, extents, &d.filter, &a, pa);
    d.query->findNearestPoly(&to.x, extents, &d.filter, &b, pb);
    if (!a || !b) {
        return kNoPath;
    }
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    d.query->findPath(a, b, pa, pb, &d.filter, path, &count, kMaxPathPolys);
    if (count == 0 || path[count - 1] != b) {
        return kNoPath;
    }
    return StraightLength(*d.query, pa, pb, path, count);
}

// --- Links and obstacles ----------------------------------------------------------------------

void NavWorld::RebuildTilesAt(const Vec3& p) {
    Detour& d = *detour_;
    if (!d.cache || !d.mesh) {
        return;
    }
    const float tileWidth = static_cast<float>(settings_.tileSize) * settings_.cellSize;
    const int tx = static_cast<int>(std::floor((p.x - d.grid.boundsMin.x) / tileWidth));
    const int tz = static_cast<int>(std::floor((p.z - d.grid.boundsMin.z) / tileWidth));
    if (tx >= 0 && tz >= 0 && tx < d.grid.tilesX && tz < d.grid.tilesZ) {
        d.cache->buildNavMeshTilesAt(tx, tz, d.mesh.get());
    }
}

NavWorld::Handle NavWorld::AddLink(const NavLinkDef& link) {
    Detour& d = *detour_;
    d.links.push_back({true, link});
    d.RefreshLinkArrays();
    RebuildTilesAt(link.start);
    if (link.bidirectional) {
        RebuildTilesAt(link.end);
    }
    return static_cast<Handle>(d.links.size() - 1);
}

void NavWorld::RemoveLink(Handle link) {
    Detour& d = *detour_;
    if (link < 0 || link >= static_cast<Handle>(d.links.size()) || !d.links[link].live) {
        return;
    }
    d.links[link].live = false;
    d.RefreshLinkArrays();
    RebuildTilesAt(d.links[link].def.start);
    RebuildTilesAt(d.links[link].def.end);
}

NavWorld::Handle NavWorld::AddBoxObstacle(const Vec3& center, const Vec3& halfExtents,
                                          float yawDegrees) {
    PendingObstacle shape{PendingObstacle::Kind::Box, center, glm::abs(halfExtents),
                          glm::radians(yawDegrees)};
    return AddObstacleRecord(shape);
}

NavWorld::Handle NavWorld::AddCylinderObstacle(const Vec3& base, float radius, float height) {
    PendingObstacle shape{PendingObstacle::Kind::Cylinder, base,
                          Vec3(std::abs(radius), std::abs(height), 0), 0};
    return AddObstacleRecord(shape);
}

NavWorld::Handle NavWorld::AddObstacleRecord(const PendingObstacle& shape) {
    Detour& d = *detour_;
    d.cacheDirty = true;
    // Reuse a freed slot: obstacles that switch on and off must not grow the list.
    for (size_t i = 0; i < d.obstacles.size(); ++i) {
        if (!d.obstacles[i].live && !d.obstacles[i].ref) {
            d.obstacles[i] = {true, 0, shape};
            return static_cast<Handle>(i);
        }
    }
    d.obstacles.push_back({true, 0, shape});
    return static_cast<Handle>(d.obstacles.size() - 1);
}

void NavWorld::RemoveObstacle(Handle obstacle) {
    Detour& d = *detour_;
    if (obstacle < 0 || obstacle >= static_cast<Handle>(d.obstacles.size()) ||
        !d.obstacles[obstacle].live) {
        return;
    }
    auto& o = d.obstacles[obstacle];
    o.live = false;
    if (o.ref) {
        d.pendingRemovals.push_back(o.ref);
        o.ref = 0;
    }
    d.cacheDirty = true;
}

void NavWorld::FlushObstacleRequests() {
    Detour& d = *detour_;
    if (!d.cache || !d.mesh) {
        return;
    }
    // The cache queues only a few dozen obstacle requests between updates and refuses more with
    // DT_BUFFER_TOO_SMALL: offer them in rounds, updating in between, so a burst of obstacles
    // all carve in this step. Whatever is still refused waits for the next step.
    bool waiting = true;
    for (int round = 0; round < 16 && waiting; ++round) {
        waiting = OfferObstacleRequests();
        // Carving happens in update(), a bounded number of tiles per call: repeat until the
        // cache reports it is up to date.
        for (int i = 0; i < 64; ++i) {
            bool upToDate = false;
            d.cache->update(0, d.mesh.get(), &upToDate);
            if (upToDate) {
                break;
            }
        }
    }
    d.cacheDirty = waiting;
}

bool NavWorld::OfferObstacleRequests() {
    Detour& d = *detour_;
    auto removals = std::exchange(d.pendingRemovals, {});
    for (dtObstacleRef ref : removals) {
        if (dtStatusDetail(d.cache->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
            d.pendingRemovals.push_back(ref);
        }
    }
    bool waiting = !d.pendingRemovals.empty();
    for (auto& o : d.obstacles) {
        if (!o.live || o.ref) {
            continue;
        }
        dtObstacleRef ref = 0;
        dtStatus status;
        if (o.shape.kind == PendingObstacle::Kind::Box) {
            status = d.cache->addBoxObstacle(&o.shape.a.x, &o.shape.b.x, o.shape.yawRadians, &ref);
        } else {
            status = d.cache->addObstacle(&o.shape.a.x, o.shape.b.x, o.shape.b.y, &ref);
        }
        if (dtStatusSucceed(status)) {
            o.ref = ref;
        } else if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
            waiting = true;
        } else {
            log::Warn("navigation: more than {} obstacles; one does not carve",
                      settings_.maxObstacles);
            o.live = false;
        }
    }
    return waiting;
}

// --- Agents -----------------------------------------------------------------------------------

namespace {

// Avoidance samples velocities around each agent's wish, a third of the crowd's time; an agent
// with no target wishes to stand still and is steered around by those that walk, so it samples
// none and stays where it stands.
unsigned char CrowdFlags(bool hasTarget) {
    unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                          DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    return hasTarget ? flags | DT_CROWD_OBSTACLE_AVOIDANCE : flags;
}

dtCrowdAgentParams CrowdParams(const NavWorld::AgentParams& p, bool hasTarget) {
    dtCrowdAgentParams c{};
    c.radius = std::max(p.radius, 0.01f);
    c.height = std::max(p.height, 0.01f);
    c.maxAcceleration = std::max(p.acceleration, 0.0f);
    c.maxSpeed = std::max(p.speed, 0.0f);
    c.collisionQueryRange = c.radius * 12;
    c.pathOptimizationRange = c.radius * 30;
    c.separationWeight = 2;
    c.updateFlags = CrowdFlags(hasTarget);
    c.obstacleAvoidanceType = 0;
    c.queryFilterType = 0;
    return c;
}

}  // namespace

NavWorld::Handle NavWorld::AddAgent(const Vec3& position, const AgentParams& params) {
    Detour& d = *detour_;
    if (!d.crowd) {
        return kNone;
    }
    Vec3 start;
    if (!NearestPoint(position, start)) {
        return kNone;
    }
    const dtCrowdAgentParams cp = CrowdParams(params, false);
    const int index = d.crowd->addAgent(&start.x, &cp);
    return index < 0 ? kNone : index;
}

void NavWorld::RemoveAgent(Handle agent) {
    if (detour_->crowd && agent >= 0) {
        detour_->crowd->removeAgent(agent);
    }
}

void NavWorld::SetAgentParams(Handle agent, const AgentParams& params) {
    if (detour_->crowd && agent >= 0) {
        const bool hasTarget =
            detour_->crowd->getAgent(agent)->targetState != DT_CROWDAGENT_TARGET_NONE;
        const dtCrowdAgentParams cp = CrowdParams(params, hasTarget);
        detour_->crowd->updateAgentParameters(agent, &cp);
    }
}

bool NavWorld::SetAgentTarget(Handle agent, const Vec3& target) {
    Detour& d = *detour_;
    if (!d.crowd || agent < 0) {
        return false;
    }
    const float extents[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    float nearest[3];
    d.query->findNearestPoly(&target.x, extents, &d.filter, &ref, nearest);
    if (!ref || !d.crowd->requestMoveTarget(agent, ref, nearest)) {
        return false;
    }
    d.crowd->getEditableAgent(agent)->params.updateFlags = CrowdFlags(true);
    return true;
}

void NavWorld::ClearAgentTarget(Handle agent) {
    Detour& d = *detour_;
    if (!d.crowd || agent < 0) {
        return;
    }
    d.crowd->resetMoveTarget(agent);
    // Without a target the crowd still steers by the last velocity; stop it dead. It stands
    // from now on, so it samples no avoidance either (see CrowdFlags).
    if (dtCrowdAgent* a = d.crowd->getEditableAgent(agent)) {
        a->params.updateFlags = CrowdFlags(false);
        dtVset(a->vel, 0, 0, 0);
        dtVset(a->dvel, 0, 0, 0);
        dtVset(a->nvel, 0, 0, 0);
    }
}

Vec3 NavWorld::AgentPosition(Handle agent) const {
    if (!detour_->crowd || agent < 0) {
        return Vec3(0);
    }
    const dtCrowdAgent* a = detour_->crowd->getAgent(agent);
    return Vec3(a->npos[0], a->npos[1], a->npos[2]);
}

Vec3 NavWorld::AgentVelocity(Handle agent) const {
    if (!detour_->crowd || agent < 0) {
        return Vec3(0);
    }
    const dtCrowdAgent* a = detour_->crowd->getAgent(agent);
    return Vec3(a->vel[0], a->vel[1], a->vel[2]);
}

bool NavWorld::AgentHasPath(Handle agent) const {
    if (!detour_->crowd || agent < 0) {
        return false;
    }
    return detour_->crowd->getAgent(agent)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavWorld::AgentPathPending(Handle agent) const {
    if (!detour_->crowd || agent < 0) {
        return false;
    }
    const unsigned char s = detour_->crowd->getAgent(agent)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavWorld::AgentOnLink(Handle agent) const {
    if (!detour_->crowd || agent < 0) {
        return false;
    }
    return detour_->crowd->getAgent(agent)->state == DT_CROWDAGENT_STATE_OFFMESH;
}

float NavWorld::AgentRemainingDistance(Handle agent) const {
    const Detour& d = *detour_;
    if (!d.crowd || agent < 0) {
        return 0;
    }
    if (AgentPathPending(agent)) {
        return std::numeric_limits<float>::infinity();
    }
    const dtCrowdAgent* a = d.crowd->getAgent(agent);
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return 0;
    }
    if (a->state == DT_CROWDAGENT_STATE_OFFMESH) {
        // The corridor resumes at the link's far end; count the rest of the link too.
        return dtVdist(a->npos, a->corridor.getPos()) +
               StraightLength(*d.query, a->corridor.getPos(), a->corridor.getTarget(),
                              a->corridor.getPath(), a->corridor.getPathCount());
    }
    return StraightLength(*d.query, a->npos, a->corridor.getTarget(), a->corridor.getPath(),
                          a->corridor.getPathCount());
}

void NavWorld::Update(float dt) {
    if (detour_->cacheDirty) {
        FlushObstacleRequests();
    }
    if (detour_->crowd && dt > 0) {
        detour_->crowd->update(dt, nullptr);
    }
}

// --- Debug view -------------------------------------------------------------------------------

DebugLines NavWorld::MeshLines() const {
    DebugLines lines;
    const dtNavMesh* mesh = detour_->mesh.get();
    if (!mesh) {
        return lines;
    }
    const Color polyColor{0.2f, 0.8f, 1.0f, 1.0f};
    const Color linkColor{1.0f, 0.4f, 0.8f, 1.0f};
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) {
            continue;
        }
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            auto vertex = [&](int i) {
                const float* v = &tile->verts[poly.verts[i] * 3];
                return Vec3(v[0], v[1], v[2]);
            };
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
                lines.Add(vertex(0), vertex(1), linkColor);
                continue;
            }
            for (int i = 0; i < poly.vertCount; ++i) {
                lines.Add(vertex(i), vertex((i + 1) % poly.vertCount), polyColor);
            }
        }
    }
    return lines;
}

const dtNavMesh* NavWorld::detourMesh() const {
    return detour_->mesh.get();
}

}  // namespace rg
