/*
 * Writes a cache entry as one string of bytes and reads it back. EncodeMesh() puts down a marker
 * text, the settings, the ground triangles, the grid, the layers and the tiles, as raw values in
 * memory order. DecodeMesh() reads them in the same order and gives up with nullopt at the first
 * thing that does not fit, so the two functions must change together. The input's hash and the
 * checksums are not in the file: the hash is worked out again after reading, and the checksums are
 * taken when the cache keeps the entry.
 */
#include "engine/nav/NavMeshFile.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace rg::nav {
namespace {

// Bytes that start with any other text are refused before a field is read, so a new layout needs a
// new text here to turn older files away.
constexpr std::string_view kMagic = "railguard navmesh 2\n";

class Writer {
  public:
    template <typename T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    template <typename T>
    void PutArray(const std::vector<T>& values) {
        // The count is in elements, not bytes: three floats take 8 + 12 = 20 bytes.
        Put(static_cast<uint64_t>(values.size()));
        out_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    std::string& out() { return out_; }

  private:
    std::string out_;
};

class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    template <typename T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // On a short input neither the value nor the read position changes.
        if (in_.size() < sizeof value) {
            return false;
        }
        std::memcpy(&value, in_.data(), sizeof value);
        in_.remove_prefix(sizeof value);
        return true;
    }
    template <typename T>
    bool GetArray(std::vector<T>& values) {
        uint64_t count = 0;
        // Dividing avoids an overflow: a count of 2^62 four-byte elements would multiply to 0 and
        // pass. It also holds the resize below to what the input can really fill.
        if (!Get(count) || count > in_.size() / sizeof(T)) {
            return false;
        }
        values.resize(count);
        std::memcpy(values.data(), in_.data(), count * sizeof(T));
        in_.remove_prefix(count * sizeof(T));
        return true;
    }
    bool Done() const { return in_.empty(); }

  private:
    std::string_view in_;
};

/// Return whether `tile` is a Detour mesh tile of this build's version whose header's counts add
/// up to exactly its size: a mesh reads every part the header names without checking.
bool FitsItsHeader(const std::vector<unsigned char>& tile) {
    dtMeshHeader h;
    if (tile.size() < sizeof h) {
        return false;
    }
    std::memcpy(&h, tile.data(), sizeof h);
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // Each count must lie between 0 and the tile's size before it is used below, where a negative
    // int would turn into a huge unsigned number.
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION ||
        std::any_of(std::begin(counts), std::end(counts),
                    [&](int n) { return n < 0 || static_cast<size_t>(n) > tile.size(); })) {
        return false;
    }
    // Rounds up to a multiple of 4, as Detour aligns the parts of a tile: 5 becomes 8, and 8 stays
    // 8.
    const auto part = [](size_t bytes) { return (bytes + 3) & ~size_t{3}; };
    const size_t size = part(sizeof(dtMeshHeader)) + part(sizeof(float) * 3 * h.vertCount) +
                        part(sizeof(dtPoly) * h.polyCount) + part(sizeof(dtLink) * h.maxLinkCount) +
                        part(sizeof(dtPolyDetail) * h.detailMeshCount) +
                        part(sizeof(float) * 3 * h.detailVertCount) + part(4 * h.detailTriCount) +
                        part(sizeof(dtBVNode) * h.bvNodeCount) +
                        part(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    // Both a tile cut short and one with extra bytes fail.
    return size == tile.size();
}

}  // namespace

std::string EncodeMesh(const NavMeshCache::Entry& mesh) {
    Writer w;
    w.out() = kMagic;
    const NavBuildSettings& s = mesh.input.settings;
    // Fields go out one by one in a fixed order; DecodeMesh() has to name them in the same one.
    for (float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb,
                    s.agentMaxSlope}) {
        w.Put(f);
    }
    for (int i : {s.tileSize, s.maxObstacles, s.maxAgents}) {
        w.Put(i);
    }
    w.PutArray(mesh.input.vertices);
    w.PutArray(mesh.input.indices);
    const TileGrid& g = mesh.grid;
    for (float f : {g.boundsMin.x, g.boundsMin.y, g.boundsMin.z, g.boundsMax.x, g.boundsMax.y,
                    g.boundsMax.z}) {
        w.Put(f);
    }
    for (int i : {g.tilesX, g.tilesZ, g.borderCells}) {
        w.Put(i);
    }
    // The list holds pointers, so the number of blocks is written first and then the bytes of each
    // block.
    w.Put(static_cast<uint64_t>(mesh.layers.size()));
    for (const TileLayer& layer : mesh.layers) {
        w.PutArray(*layer);
    }
    w.Put(static_cast<uint64_t>(mesh.tiles.size()));
    for (const MeshTile& tile : mesh.tiles) {
        w.PutArray(*tile);
    }
    // out() returns a reference, so without the move the whole string would be copied.
    return std::move(w.out());
}

std::optional<NavMeshCache::Entry> DecodeMesh(std::string_view bytes) {
    // An input shorter than the marker gives a shorter view, which compares unequal and is
    // refused.
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        return std::nullopt;
    }
    Reader r(bytes.substr(kMagic.size()));
    NavMeshCache::Entry mesh;
    NavBuildSettings& s = mesh.input.settings;
    TileGrid& g = mesh.grid;
    uint64_t layers = 0;
    // The chain runs left to right and stops at the first failed read, so a short input ends it
    // with ok false.
    const bool ok = r.Get(s.cellSize) && r.Get(s.cellHeight) && r.Get(s.agentHeight) &&
                    r.Get(s.agentRadius) && r.Get(s.agentMaxClimb) && r.Get(s.agentMaxSlope) &&
                    r.Get(s.tileSize) && r.Get(s.maxObstacles) && r.Get(s.maxAgents) &&
                    r.GetArray(mesh.input.vertices) && r.GetArray(mesh.input.indices) &&
                    r.Get(g.boundsMin.x) && r.Get(g.boundsMin.y) && r.Get(g.boundsMin.z) &&
                    r.Get(g.boundsMax.x) && r.Get(g.boundsMax.y) && r.Get(g.boundsMax.z) &&
                    r.Get(g.tilesX) && r.Get(g.tilesZ) && r.Get(g.borderCells) && r.Get(layers);
    // Every layer takes at least the 8 bytes of its own count, so a number above the total byte
    // count cannot be real.
    if (!ok || g.tilesX <= 0 || g.tilesZ <= 0 || layers > bytes.size()) {
        return std::nullopt;
    }
    for (uint64_t i = 0; i < layers; ++i) {
        std::vector<unsigned char> layer;
        if (!r.GetArray(layer)) {
            return std::nullopt;
        }
        mesh.layers.push_back(std::make_shared<const std::vector<unsigned char>>(std::move(layer)));
    }
    uint64_t tiles = 0;
    // Zero tiles is valid: the entry then holds layers alone.
    if (!r.Get(tiles) || tiles > bytes.size()) {
        return std::nullopt;
    }
    for (uint64_t i = 0; i < tiles; ++i) {
        std::vector<unsigned char> tile;
        if (!r.GetArray(tile) || !FitsItsHeader(tile)) {
            return std::nullopt;
        }
        mesh.tiles.push_back(std::make_shared<const std::vector<unsigned char>>(std::move(tile)));
    }
    // Bytes left over mean the contents do not follow this layout, even though each read
    // succeeded.
    if (!r.Done()) {
        return std::nullopt;
    }
    // Needed before the entry is compared with a wanted input, because the comparison includes the
    // hash.
    mesh.input.Seal();
    return mesh;
}

}  // namespace rg::nav
