// Navigation meshes kept between builds: a scene built again from the same ground reuses its
// tile layers and mesh tiles (and gets the mesh a fresh build makes), changed ground or a damaged
// copy is built afresh, and carving a reused mesh leaves the kept copy as it was.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavTileBuilder.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/save/DiskCache.h"
#include "support/EngineFixture.h"

namespace rg::test {
namespace {

class NavCacheTest : public EngineTest {
  protected:
    /// A slab on the Ground layer with its top face at y = 0.
    GameObject& Slab(Vec3 centre, Vec3 size) {
        GameObject& o = engine().CreateObject("slab");
        o.SetLayer(kGroundLayer);
        o.transform().SetPosition(centre);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    NavWorld& Build() { return NavWorld::Build(engine().scenes().activeScene()); }
    NavMeshCache& kept() { return NavMeshCache::Of(engine()); }
    const nav::TileLayer& FirstKeptLayer() { return kept().entries().front()->layers.front(); }
    // The straight way across the floor, 12 m.
    float Across(NavWorld& world) { return world.PathLength({0, 0, -6}, {0, 0, 6}); }
};

TEST_F(NavCacheTest, SameGroundReusesTheKeptLayersAndChangedGroundBuildsAfresh) {
    GameObject& floor = Slab({0, -0.5f, 0}, {24, 1, 20});
    const float first = Across(Build());
    ASSERT_NEAR(first, 12, 0.5f);
    ASSERT_EQ(kept().entryCount(), 1u);
    const auto* layer = FirstKeptLayer().get();

    EXPECT_EQ(Across(Build()), first);
    EXPECT_EQ(kept().entryCount(), 1u);
    EXPECT_EQ(FirstKeptLayer().get(), layer) << "the second build reused the first one's layers";

    floor.transform().SetPosition({0, -0.5f, 30});  // the same slab elsewhere: other ground
    NavWorld& moved = Build();
    EXPECT_TRUE(std::isinf(Across(moved))) << "no floor left at the old place";
    EXPECT_NEAR(moved.PathLength({0, 0, 24}, {0, 0, 36}), 12, 0.5f);
    EXPECT_EQ(kept().entryCount(), 2u);
}

TEST_F(NavCacheTest, DamagedKeptLayersOrTilesAreNotTrustedAndTheMeshIsBuiltAgain) {
    Slab({0, -0.5f, 0}, {24, 1, 20});
    const float first = Across(Build());
    ASSERT_FALSE(kept().entries().front()->tiles.empty());
    for (const bool tile : {false, true}) {
        SCOPED_TRACE(tile ? "a mesh tile" : "a layer");
        const auto pick = [&]() -> const nav::TileLayer& {
            const NavMeshCache::Entry& entry = *kept().entries().front();
            return tile ? entry.tiles.front() : entry.layers.front();
        };
        // Flip bytes past the header of the kept copy (the live world reads the same layer
        // bytes, but it is replaced by the next build).
        auto& bytes = const_cast<std::vector<unsigned char>&>(*pick());
        for (size_t i = tile ? sizeof(dtMeshHeader) : sizeof(dtTileCacheLayerHeader);
             i < bytes.size(); i += 7) {
            bytes[i] ^= 0x5A;
        }
        const auto* damaged = pick().get();

        EXPECT_EQ(Across(Build()), first) << "built from the ground again";
        ASSERT_EQ(kept().entryCount(), 1u);
        EXPECT_NE(pick().get(), damaged);
        EXPECT_TRUE(kept().entries().front()->Intact());
    }
}

TEST_F(NavCacheTest, CarvingAReusedMeshLeavesTheKeptCopyAsItWas) {
    Slab({0, -0.5f, 0}, {24, 1, 20});
    const float straight = Across(Build());
    Build();
    auto& wall = engine().CreateObject("wall").AddComponent<NavObstacle>();
    wall.SetBox({14, 2, 1});
    Frames(2);  // carved at the next physics step
    ASSERT_TRUE(wall.isCarving());
    EXPECT_GT(Across(*engine().scenes().activeScene().FindData<NavWorld>()), straight + 4)
        << "round the wall";
    EXPECT_TRUE(kept().entries().front()->Intact());

    engine().Destroy(wall.gameObject());
    Frames(1);
    EXPECT_EQ(Across(Build()), straight) << "a fresh world from the kept layers has no wall";
}

class NavDiskCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("rg-navdisk-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // A 24 x 20 floor at y = 0 with a 2 m wall across its middle, open at one end when `gap`.
    static void Ground(bool gap, std::vector<Vec3>& vertices, std::vector<int>& indices) {
        const auto quad = [&](float x0, float z0, float x1, float z1, float y) {
            const int base = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
            indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        };
        quad(-12, -10, 12, 10, 0);
        quad(-12, -0.5f, gap ? 6 : 12, 0.5f, 2);
    }
    // Build the ground, through `kept` when given (one run of the game).
    static std::unique_ptr<NavWorld> Make(NavMeshCache* kept, bool gap,
                                          const NavBuildSettings& settings = {}) {
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        Ground(gap, vertices, indices);
        auto world = std::make_unique<NavWorld>();
        world->BuildFromTriangles(vertices, indices, settings, kept);
        return world;
    }
    // Build the ground through `kept` and return the way across.
    static float Across(NavMeshCache& kept, bool gap) {
        return Make(&kept, gap)->PathLength({0, 0, -6}, {0, 0, 6});
    }
    std::filesystem::path folder_;
};

TEST_F(NavDiskCacheTest, ALaterRunReadsTheMeshBackAndChangedOrDamagedOnesAreBuiltAgain) {
    DiskCache disk(folder_);
    NavMeshCache firstRun(NavMeshCache::kDefaultBudget, &disk);
    const float open = Across(firstRun, true);
    ASSERT_GT(open, 12.5f) << "round the end of the wall";
    ASSERT_FALSE(std::isinf(open));
    EXPECT_EQ(firstRun.readFromDisk(), 0);

    NavMeshCache secondRun(NavMeshCache::kDefaultBudget, &disk);
    EXPECT_EQ(Across(secondRun, true), open);
    EXPECT_EQ(secondRun.readFromDisk(), 1);
    EXPECT_TRUE(std::isinf(Across(secondRun, false))) << "other ground is built, not read";
    EXPECT_EQ(secondRun.readFromDisk(), 1);

    // Damage every kept file: the next run builds from the ground again.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        std::fstream file(entry.path(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(entry.file_size() / 2));
        file.put('\x5a');
    }
    NavMeshCache thirdRun(NavMeshCache::kDefaultBudget, &disk);
    EXPECT_EQ(Across(thirdRun, true), open);
    EXPECT_EQ(thirdRun.readFromDisk(), 0);
    NavMeshCache fourthRun(NavMeshCache::kDefaultBudget, &disk);
    EXPECT_EQ(Across(fourthRun, true), open);
    EXPECT_EQ(fourthRun.readFromDisk(), 1) << "the third run kept its fresh build";
}

TEST_F(NavDiskCacheTest, OnlyAWholeMeshOfTheFormatIsRead) {
    DiskCache disk(folder_);
    NavMeshCache kept(NavMeshCache::kDefaultBudget, &disk);
    Across(kept, true);
    const NavMeshCache::Entry& entry = *kept.entries().front();
    const std::string bytes = nav::EncodeMesh(entry);
    const std::optional<NavMeshCache::Entry> back = nav::DecodeMesh(bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->input == entry.input);
    ASSERT_EQ(back->layers.size(), entry.layers.size());
    EXPECT_EQ(*back->layers.back(), *entry.layers.back());
    ASSERT_EQ(back->tiles.size(), entry.tiles.size());
    ASSERT_FALSE(back->tiles.empty());
    EXPECT_EQ(*back->tiles.back(), *entry.tiles.back());

    // The file the format before wrote: its own magic and no tiles after the layers.
    NavMeshCache::Entry layersOnly = entry;
    layersOnly.tiles.clear();
    const std::string noTiles = nav::EncodeMesh(layersOnly);
    const std::string older =
        "railguard navmesh 1\n" + noTiles.substr(20, noTiles.size() - 20 - sizeof(uint64_t));
    // The last tile claiming a polygon more than its bytes hold.
    std::string misfit = bytes;
    const size_t polyCount =
        bytes.size() - entry.tiles.back()->size() + offsetof(dtMeshHeader, polyCount);
    int polys = 0;
    std::memcpy(&polys, misfit.data() + polyCount, sizeof polys);
    ++polys;
    std::memcpy(misfit.data() + polyCount, &polys, sizeof polys);

    const std::pair<const char*, std::string> notOneMesh[] = {
        {"nothing", ""},
        {"5 bytes", bytes.substr(0, 5)},
        {"40 bytes", bytes.substr(0, 40)},
        {"half of it", bytes.substr(0, bytes.size() / 2)},
        {"all but its last byte", bytes.substr(0, bytes.size() - 1)},
        {"a byte more", bytes + "x"},
        {"the older format", older},
        {"a tile its header does not fit", misfit},
    };
    for (const auto& [what, text] : notOneMesh) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(nav::DecodeMesh(text));
    }
}

// Every tile slot of two meshes holds the same tile: the same reference (so the same polygon
// references) and the same bytes.
void ExpectSameTiles(const dtNavMesh& a, const dtNavMesh& b) {
    ASSERT_EQ(a.getMaxTiles(), b.getMaxTiles());
    int live = 0;
    for (int i = 0; i < a.getMaxTiles(); ++i) {
        const dtMeshTile* x = a.getTile(i);
        const dtMeshTile* y = b.getTile(i);
        ASSERT_EQ(x->header != nullptr, y->header != nullptr) << "tile " << i;
        if (!x->header) {
            continue;
        }
        ++live;
        EXPECT_EQ(a.getTileRef(x), b.getTileRef(y)) << "tile " << i;
        ASSERT_EQ(x->dataSize, y->dataSize) << "tile " << i;
        EXPECT_EQ(std::memcmp(x->data, y->data, static_cast<size_t>(x->dataSize)), 0)
            << "tile " << i;
    }
    EXPECT_GT(live, 8);
}

// Ways and nearest points over the floor, round the wall and on its top.
std::vector<float> Answers(const NavWorld& world) {
    const std::pair<Vec3, Vec3> ways[] = {
        {{0, 0, -6}, {0, 0, 6}}, {{-11, 0, -9}, {11, 0, 9}}, {{10, 0, 8}, {-4, 0, -3}}};
    std::vector<float> out;
    for (const auto& [from, to] : ways) {
        out.push_back(world.PathLength(from, to));
        for (const Vec3& p : {from, to, (from + to) * 0.5f + Vec3(0, 2, 0)}) {
            Vec3 nearest(-1000);
            world.NearestPoint(p, nearest);
            out.insert(out.end(), {nearest.x, nearest.y, nearest.z});
        }
    }
    return out;
}

TEST_F(NavDiskCacheTest, AMeshReadBackIsTheMeshAFreshBuildMakesAndCarvesTheSame) {
    NavBuildSettings settings;
    settings.tileSize = 16;  // many tiles, some with the wall's top as a second layer
    const auto fresh = Make(nullptr, true, settings);
    DiskCache disk(folder_);
    {
        NavMeshCache firstRun(NavMeshCache::kDefaultBudget, &disk);
        Make(&firstRun, true, settings);
        ASSERT_FALSE(firstRun.entries().front()->tiles.empty());
    }
    NavMeshCache laterRun(NavMeshCache::kDefaultBudget, &disk);
    const auto fromDisk = Make(&laterRun, true, settings);
    ASSERT_EQ(laterRun.readFromDisk(), 1);
    const auto fromMemory = Make(&laterRun, true, settings);
    ASSERT_EQ(laterRun.readFromDisk(), 1);

    const std::vector<float> answers = Answers(*fresh);
    ASSERT_FALSE(std::isinf(answers.front()));
    const std::pair<const char*, NavWorld*> readBack[] = {{"from disk", fromDisk.get()},
                                                          {"from memory", fromMemory.get()}};
    for (const auto& [what, world] : readBack) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Answers(*world), answers);
        ExpectSameTiles(*fresh->detourMesh(), *world->detourMesh());
    }

    for (NavWorld* world : {fresh.get(), fromDisk.get(), fromMemory.get()}) {
        // Narrow the gap at the wall's end: the tiles under it are built again from the layers.
        world->AddBoxObstacle({9, 0, 0}, {1.5f, 1, 2}, 20);
        world->Update(0);
    }
    const std::vector<float> carved = Answers(*fresh);
    EXPECT_NE(carved, answers) << "the obstacle changed the mesh";
    for (const auto& [what, world] : readBack) {
        SCOPED_TRACE(std::string(what) + ", carved");
        EXPECT_EQ(Answers(*world), carved);
        ExpectSameTiles(*fresh->detourMesh(), *world->detourMesh());
    }
    // The kept tiles are as they were made: a world from them without the obstacle answers as
    // the fresh one did.
    EXPECT_EQ(Answers(*Make(&laterRun, true, settings)), answers);
}

TEST(NavTileBuilderTest, ThreadsGiveTheSameLayersInTheSameOrder) {
    // A floor with steps, so tiles differ and some have several layers.
    std::vector<float> vertices;
    std::vector<int> indices;
    const auto quad = [&](float x0, float z0, float x1, float z1, float y) {
        const int base = static_cast<int>(vertices.size() / 3);
        vertices.insert(vertices.end(), {x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1});
        indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    };
    quad(-20, -20, 20, 20, 0);
    quad(-5, -5, 5, 5, 3);
    quad(8, -12, 14, 0, 1.2f);
    NavBuildSettings settings;
    settings.tileSize = 16;
    const nav::TileGrid grid = nav::PlanTiles(vertices, settings);
    ASSERT_GT(grid.tilesX * grid.tilesZ, 8);
    struct Copy : dtTileCacheCompressor {
        int maxCompressedSize(int size) override { return size; }
        dtStatus compress(const unsigned char* in, int size, unsigned char* out, int,
                          int* outSize) override {
            std::memcpy(out, in, static_cast<size_t>(size));
            *outSize = size;
            return DT_SUCCESS;
        }
        dtStatus decompress(const unsigned char*, int, unsigned char*, int, int*) override {
            return DT_FAILURE;
        }
    } copy;
    std::vector<std::pair<int, int>> failedSerial;
    std::vector<std::pair<int, int>> failedParallel;
    const auto serial =
        nav::BuildAllTileLayers(vertices, indices, settings, grid, copy, 1, failedSerial);
    const auto parallel =
        nav::BuildAllTileLayers(vertices, indices, settings, grid, copy, 4, failedParallel);
    EXPECT_TRUE(failedSerial.empty());
    EXPECT_TRUE(failedParallel.empty());
    ASSERT_EQ(serial.size(), parallel.size());
    EXPECT_GT(serial.size(), static_cast<size_t>(grid.tilesX * grid.tilesZ)) << "stacked floors";
    for (size_t i = 0; i < serial.size(); ++i) {
        EXPECT_EQ(*serial[i], *parallel[i]) << "layer " << i;
    }
}

}  // namespace
}  // namespace rg::test
