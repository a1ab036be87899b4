#pragma once
// Navigation meshes already built, kept by the ground they were built from: the tile layers and
// the mesh tiles made from them with nothing carved, so a level entered again (a retry, a return
// to it) neither rasterises nor builds polygons. A lookup compares the whole input (every vertex,
// index and build parameter), not just its hash, so a changed scene never meets an old mesh; each
// layer and tile carries a checksum that is checked before it is reused, and a damaged entry is
// dropped and built again.
//
// Given the engine's disk cache, meshes are also kept on disk for later runs, under the input's
// hash and the build of the game; one read back is compared with the whole input in the same way
// before it is used, so a level's first entry in a later run skips the building too.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavTileBuilder.h"

namespace rg {

class DiskCache;
class Engine;

class NavMeshCache : public FrameSystem {
  public:
    /// Most bytes of layer data kept for meshes not in use; the least recently used go first.
    static constexpr size_t kDefaultBudget = size_t{2} << 20;

    /// What a mesh is built from: world-space triangles (x, y, z per vertex) and the parameters.
    struct Input {
        std::vector<float> vertices;
        std::vector<int> indices;
        NavBuildSettings settings;
        uint64_t hash = 0;
        /// Fill `hash` from the rest.
        void Seal();
        bool operator==(const Input& other) const;
    };
    /// One built mesh: the tile grid, every tile layer in build order, and the mesh tiles
    /// built from them before anything carved them, in the order they joined the mesh.
    struct Entry {
        Input input;
        nav::TileGrid grid;
        std::vector<nav::TileLayer> layers;
        /// Empty when they were not kept: the tiles are then built from the layers.
        std::vector<nav::MeshTile> tiles;
        std::vector<uint64_t> checksums;  // one per layer, then one per tile, taken when stored
        size_t bytes = 0;
        /// Return whether every layer and tile still matches its checksum.
        bool Intact() const;
    };

    /// Keep up to `budgetBytes` in memory, and meshes on `disk` when given (the engine's own
    /// service, which outlives every build).
    explicit NavMeshCache(size_t budgetBytes = kDefaultBudget, DiskCache* disk = nullptr);
    /// Return the engine's cache, adding one on first use.
    static NavMeshCache& Of(Engine& engine);

    /// Return the entry built from exactly `input`, or null. A damaged entry is dropped (the
    /// caller builds afresh) and the log says so.
    std::shared_ptr<const Entry> Find(const Input& input);
    /// Keep a freshly built mesh (its checksums are taken here), replacing one of the same input.
    void Store(Input input, const nav::TileGrid& grid, std::vector<nav::TileLayer> layers,
               std::vector<nav::MeshTile> tiles);

    size_t entryCount() const { return entries_.size(); }
    /// Return how many meshes were read back from disk rather than built.
    int readFromDisk() const { return readFromDisk_; }
    /// Return the entries, most recently used first (for tests that inspect or damage them).
    const std::list<std::shared_ptr<Entry>>& entries() const { return entries_; }

  private:
    void Trim();
    /// Drop the least recently used entries until `incoming` more bytes fit the budget.
    void MakeRoom(size_t incoming);
    /// Keep `entry` in memory, first in line.
    void Keep(std::shared_ptr<Entry> entry);
    std::shared_ptr<const Entry> FindOnDisk(const Input& input);
    std::string DiskKey(const Input& input) const;

    size_t budget_;
    DiskCache* disk_;
    std::string build_;  // the game's build, part of every key on disk
    int readFromDisk_ = 0;
    std::list<std::shared_ptr<Entry>> entries_;
};

}  // namespace rg
