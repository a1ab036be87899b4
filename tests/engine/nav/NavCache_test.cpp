// Navigation meshes kept between builds: a scene built again from the same ground reuses its
// tile layers, changed ground or a damaged copy is built afresh, and carving a reused mesh leaves
// the kept copy as it was.
#include <gtest/gtest.h>

#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavTileBuilder.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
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
