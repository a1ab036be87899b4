// Gameplay values outside their ranges are content errors at the field that holds them; values a
// designer really tunes to pass.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonDocument.h"
#include "game/data/GunData.h"

namespace rg::game {
namespace {

// Return the error of reading `fields` into a fresh component of type `type`, or "".
std::string ReadError(const std::string& type, const std::string& fields) {
    const ComponentType* registered = ComponentRegistry::Instance().Find(type);
    if (!registered) {
        return "no component type " + type;
    }
    const JsonDocument doc = JsonDocument::Parse(fields, "Unit.json");
    const std::unique_ptr<Component> component = registered->create();
    std::vector<PendingReference> references;
    try {
        ReadFields(*registered, *component, doc.root(), doc, "", &references);
    } catch (const ContentError& e) {
        return e.what();
    }
    return {};
}

TEST(GameplayRangesTest, AbsurdValuesAreRefusedAtTheirFieldAndRealTuningPasses) {
    struct Case {
        const char* type;
        const char* fields;
        bool refused;
    };
    const Case cases[] = {
        // A unit that could not die: the level timed out.
        {"FuTouAI", R"({"hp": -1e9})", true},
        {"FuTouAI", R"({"hp": 1.8e19})", true},
        {"FuTouAI", R"({"hp": 5000})", false},
        {"FuTouAI", R"({"attackRadius": -1})", true},
        {"FuTouAI", R"({"dieForce": 1e12})", true},
        {"AINavmeshMove", R"({"currentSpeed": 1e7})", true},
        {"AINavmeshMove", R"({"currentSpeed": 12})", false},
        {"NavAgent", R"({"radius": -0.5})", true},
        {"ExplosionGoods", R"({"damage": -1000})", true},
        {"ExplosionGoods", R"({"damage": 800})", false},
        {"EffectBurst", R"({"lifetime": 1e9})", true},
        {"JiGuan", R"({"speed": -3})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.fields);
        const std::string error = ReadError(c.type, c.fields);
        if (c.refused) {
            EXPECT_NE(error.find("Unit.json:1:"), std::string::npos) << error;
            EXPECT_NE(error.find("is outside"), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, "");
        }
    }
}

TEST(GameplayRangesTest, WeaponDataOutsideItsRangesIsRefused) {
    // A damage of -1000 lost the level.
    std::ifstream in(std::string(RG_SOURCE_DIR) + "/content/GunData.json");
    const Json shipped = Json::parse(in);
    const std::tuple<const char*, double, bool> cases[] = {
        {"damage", -1000, true}, {"damage", 1e30, true},  {"reloadTime", -1, true},
        {"dieForce", -5, true},  {"damage", 2500, false},
    };
    for (const auto& [key, value, refused] : cases) {
        SCOPED_TRACE(std::string(key) + " " + std::to_string(value));
        Json changed = shipped;
        changed["gunDataDic"]["BuQiang"][key] = value;
        const JsonDocument doc = JsonDocument::Parse(changed.dump(), "GunData.json");
        std::string error;
        try {
            (void)GunData::FromDocument(doc);
        } catch (const ContentError& e) {
            error = e.what();
        }
        EXPECT_EQ(error.find("GunData.json:1:") != std::string::npos, refused) << error;
    }
}

}  // namespace
}  // namespace rg::game
