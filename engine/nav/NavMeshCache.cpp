/*
 * Keeps built navigation meshes in a list ordered by last use, with an optional second level on
 * disk. Find searches memory first and then disk, and Store adds a fresh build to both. Both ways
 * in end in Keep, which takes checksums, counts bytes, replaces an entry of equal input and trims
 * to the budget. An Input has to be sealed before it is looked up or stored, because both
 * comparison and disk key use its hash.
 */
#include "engine/nav/NavMeshCache.h"

#include <cstring>

#include "engine/core/BuildId.h"
#include "engine/core/Engine.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/save/DiskCache.h"

namespace rg {

namespace {

// Takes the hash so far as `h`, so that calls can be chained into one value over several arrays.
template <typename T>
uint64_t HashVector(const std::vector<T>& v, uint64_t h) {
    return HashBytes(v.data(), v.size() * sizeof(T), h);
}

uint64_t HashBlock(const std::shared_ptr<const std::vector<unsigned char>>& block) {
    return HashBytes(block->data(), block->size());
}

}  // namespace

// Each hash seeds the next, so the order of the parts matters. Settings are listed by hand: one
// added to NavBuildSettings has to be added here and in operator==, or meshes built with different
// values of it would count as equal.
void NavMeshCache::Input::Seal() {
    const NavBuildSettings& s = settings;
    const float floats[] = {s.cellSize,    s.cellHeight,    s.agentHeight,
                            s.agentRadius, s.agentMaxClimb, s.agentMaxSlope};
    const int ints[] = {s.tileSize, s.maxObstacles, s.maxAgents};
    uint64_t h = HashBytes(floats, sizeof floats);
    h = HashBytes(ints, sizeof ints, h);
    h = HashVector(vertices, h);
    hash = HashVector(indices, h);
}

bool NavMeshCache::Input::operator==(const Input& o) const {
    const NavBuildSettings& a = settings;
    const NavBuildSettings& b = o.settings;
    // Bitwise, like the hash: the build is a function of the exact numbers.
    const auto same = [](const auto& x, const auto& y) {
        // The sizes are compared first, so memcmp never reads past the shorter array. Bitwise also
        // means that 0.0f and -0.0f count as different vertices.
        return x.size() == y.size() &&
               std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0;
    };
    // The hash comes first as a cheap way out; the arrays are compared only when everything before
    // them agrees.
    return hash == o.hash && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight &&
           a.agentHeight == b.agentHeight && a.agentRadius == b.agentRadius &&
           a.agentMaxClimb == b.agentMaxClimb && a.agentMaxSlope == b.agentMaxSlope &&
           a.tileSize == b.tileSize && a.maxObstacles == b.maxObstacles &&
           a.maxAgents == b.maxAgents && same(vertices, o.vertices) && same(indices, o.indices);
}

bool NavMeshCache::Entry::Intact() const {
    // This makes the walk below stay in range: 3 layers and 2 tiles need exactly 5 checksums, in
    // the order Keep took them, layers before tiles.
    if (checksums.size() != layers.size() + tiles.size()) {
        return false;
    }
    auto checksum = checksums.begin();
    for (const auto* blocks : {&layers, &tiles}) {
        for (const auto& block : *blocks) {
            if (!block || HashBlock(block) != *checksum++) {
                return false;
            }
        }
    }
    return true;
}

NavMeshCache::NavMeshCache(size_t budgetBytes, DiskCache* disk)
    : budget_(budgetBytes), disk_(disk), build_(disk ? LibraryBuildId() : std::string()) {
    if (build_.empty()) {
        disk_ = nullptr;  // no way to tell this build's meshes from another's
    }
}

NavMeshCache& NavMeshCache::Of(Engine& engine) {
    if (auto* cache = engine.GetSystem<NavMeshCache>()) {
        return *cache;
    }
    // A cache added here has the default budget and no disk; one with a disk has to be added to
    // the engine before the first call.
    return engine.AddSystem(std::make_unique<NavMeshCache>());
}

std::shared_ptr<const NavMeshCache::Entry> NavMeshCache::Find(const Input& input) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!((*it)->input == input)) {
            continue;
        }
        // This copy keeps the entry alive through the erase. An intact one goes back in at the
        // front, which is what keeps the list in order of use.
        std::shared_ptr<Entry> entry = *it;
        entries_.erase(it);
        if (!entry->Intact()) {
            log::Warn("navigation: a kept mesh no longer matches its checksums; building it again");
            return nullptr;
        }
        entries_.push_front(entry);
        return entry;
    }
    return disk_ ? FindOnDisk(input) : nullptr;
}

// Holds only the hash and the element counts, not the ground itself, so a reader still has to
// compare the whole input. Vertices count as floats: a single triangle gives 9 and 3.
std::string NavMeshCache::DiskKey(const Input& input) const {
    return "navigation mesh\n" + std::to_string(input.hash) + " " +
           std::to_string(input.vertices.size()) + " " + std::to_string(input.indices.size()) +
           "\n" + build_;
}

std::shared_ptr<const NavMeshCache::Entry> NavMeshCache::FindOnDisk(const Input& input) {
    const std::string key = DiskKey(input);
    const std::optional<size_t> size = disk_->SizeOf(key);
    if (!size) {
        return nullptr;
    }
    // The mesh read back takes about as much memory as its file: the meshes it would push out of
    // the budget go first, so the last level's mesh is not still held while the next one is read.
    MakeRoom(*size);
    const std::optional<std::string> bytes = disk_->Read(key);
    if (!bytes) {
        return nullptr;
    }
    std::optional<Entry> read = nav::DecodeMesh(*bytes);
    if (!read || !(read->input == input)) {
        log::Warn("navigation: a mesh kept on disk does not match its ground; building it again");
        return nullptr;
    }
    auto entry = std::make_shared<Entry>(std::move(*read));
    Keep(entry);
    ++readFromDisk_;
    return entry;
}

void NavMeshCache::Store(Input input, const nav::TileGrid& grid, std::vector<nav::TileLayer> layers,
                         std::vector<nav::MeshTile> tiles) {
    auto entry = std::make_shared<Entry>();
    entry->input = std::move(input);
    entry->grid = grid;
    entry->layers = std::move(layers);
    entry->tiles = std::move(tiles);
    if (disk_) {
        // Written before Keep, which takes over the pointer.
        disk_->Write(DiskKey(entry->input), nav::EncodeMesh(*entry));
    }
    Keep(std::move(entry));
}

void NavMeshCache::Keep(std::shared_ptr<Entry> entry) {
    entry->checksums.clear();
    entry->bytes =
        entry->input.vertices.size() * sizeof(float) + entry->input.indices.size() * sizeof(int);
    for (const auto* blocks : {&entry->layers, &entry->tiles}) {
        for (const auto& block : *blocks) {
            entry->checksums.push_back(HashBlock(block));
            entry->bytes += block->size();
        }
    }
    // Removing an equal input before the insert keeps at most one entry per input.
    std::erase_if(entries_, [&](const auto& e) { return e->input == entry->input; });
    entries_.push_front(std::move(entry));
    Trim();
}

void NavMeshCache::MakeRoom(size_t incoming) {
    size_t total = incoming;
    for (const auto& entry : entries_) {
        total += entry->bytes;
    }
    while (!entries_.empty() && total > budget_) {
        total -= entries_.back()->bytes;
        entries_.pop_back();
    }
}

void NavMeshCache::Trim() {
    // The newest entry always stays: it is the mesh of the level being played.
    size_t total = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        total += (*it)->bytes;
        // Entries that do not fit are skipped rather than ending the walk. With a budget of 2 MiB
        // and sizes 1.5, 0.8 and 0.4 from the newest, 0.8 goes (2.3) but 0.4 stays (1.9).
        if (it != entries_.begin() && total > budget_) {
            total -= (*it)->bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rg
