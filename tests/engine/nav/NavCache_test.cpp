// Navigation meshes kept between builds: a scene built again from the same ground reuses its
// tile layers, changed ground or a damaged copy is built afresh, and carving a reused mesh leaves
// the kept copy as it was.
#include <gtest/gtest.h>

#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <unistd.h>

#include <cmath>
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

TEST_F(NavCacheTest, DamagedKeptLayersAreNotTrustedAndTheMeshIsBuiltAgain) {
    Slab({0, -0.5f, 0}, {24, 1, 20});
    const float first = Across(Build());
    // Flip bytes in the middle of the kept copy (the live world reads the same bytes, but it is
    // replaced by the next build).
    auto& bytes = const_cast<std::vector<unsigned char>&>(*FirstKeptLayer());
    for (size_t i = sizeof(dtTileCacheLayerHeader); i < bytes.size(); i += 7) {
        bytes[i] ^= 0x5A;
    }
    const auto* damaged = FirstKeptLayer().get();

    EXPECT_EQ(Across(Build()), first) << "built from the ground again";
    ASSERT_EQ(kept().entryCount(), 1u);
    EXPECT_NE(FirstKeptLayer().get(), damaged);
    EXPECT_TRUE(kept().entries().front()->Intact());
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
    // Build the ground through `kept` (one run of the game) and return the way across.
    static float Across(NavMeshCache& kept, bool gap) {
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        Ground(gap, vertices, indices);
        NavWorld world;
        world.BuildFromTriangles(vertices, indices, NavBuildSettings{}, &kept);
        return world.PathLength({0, 0, -6}, {0, 0, 6});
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
    const std::string bytes = nav::EncodeMesh(*kept.entries().front());
    const std::optional<NavMeshCache::Entry> back = nav::DecodeMesh(bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->input == kept.entries().front()->input);
    ASSERT_EQ(back->layers.size(), kept.entries().front()->layers.size());
    EXPECT_EQ(*back->layers.back(), *kept.entries().front()->layers.back());
    for (size_t cut : {size_t{0}, size_t{5}, size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(nav::DecodeMesh(bytes.substr(0, cut)));
    }
    EXPECT_FALSE(nav::DecodeMesh(bytes + "x"));
    EXPECT_FALSE(nav::DecodeMesh("railguard navmesh 2\n" + bytes.substr(20)));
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
