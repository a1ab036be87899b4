// Gameplay values outside their ranges are content errors at the field that holds them; values a
// designer really tunes to pass.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "engine/anim/AnimationControllerAsset.h"
#include "engine/bt/BehaviorTreeAsset.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonDocument.h"
#include "game/data/GunData.h"

namespace rg::game {
namespace {

// Return the error of reading `fields` into a fresh component of type `type`, or "".
std::string ReadError(const std::string& type, const std::string& fields) {
    // An unknown type name comes back as text instead of "", so a misspelt name fails either kind
    // of row: a passing row expects exactly "", and a refused row expects a file position that
    // this text lacks.
    const ComponentType* registered = ComponentRegistry::Instance().Find(type);
    if (!registered) {
        return "no component type " + type;
    }
    // The field text is a single line, so a position inside it reads "Unit.json:1:", which is what
    // the refused rows look for. The document is a local that lives until the function returns,
    // because both its root and the document itself are handed to ReadFields.
    const JsonDocument doc = JsonDocument::Parse(fields, "Unit.json");
    const std::unique_ptr<Component> component = registered->create();
    // ReadFields needs somewhere to put references to other objects. They are dropped on return
    // without being resolved, so a row tests the reading of field values and nothing beyond it.
    std::vector<PendingReference> references;
    try {
        ReadFields(*registered, *component, doc.root(), doc, "", &references);
    } catch (const ContentError& e) {
        // Only ContentError is turned into text. Another kind of exception leaves the function and
        // fails the test by itself.
        return e.what();
    }
    return {};
}

// Each row reads one small component in isolation. The refused rows show that a range exists, and
// the passing rows stop it from being drawn so tight that ordinary tuning breaks. When a range
// changes, both sides of it need a look here.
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
        // Sizes, counts and times the physics, the navigation and the effects build from.
        {"SphereCollider", R"({"radius": 1e9})", true},
        {"CylinderCollider", R"({"height": -1})", true},
        {"CapsuleCollider", R"({"radius": 0.35, "height": 1.9})", false},
        {"NavObstacle", R"({"radius": 5e6})", true},
        {"ParticleEmitter", R"({"count": 2000000000})", true},
        {"ParticleEmitter", R"({"count": 30, "delay": 0.12})", false},
        {"FadingDecal", R"({"life": -5})", true},
        {"BlobShadow", R"({"radius": 1e12})", true},
        {"Qiang", R"({"width": 100000, "hight": 3})", true},
        {"Qiang", R"({"width": 4, "hight": 3})", false},
        // Window values: a font a billion units tall, a share past the whole.
        {"Text", R"({"fontSize": 1.8e19})", true},
        {"Text", R"({"fontSize": 150})", false},
        {"Image", R"({"fillAmount": -1e9})", true},
        {"AlphaGroup", R"({"alpha": 5})", true},
        {"BuQiangAimView", R"({"speedTime": -1e9})", true},
    };
    for (const Case& c : cases) {
        // All rows share the same expectations, so without this trace a failure would not say
        // which component and value caused it.
        SCOPED_TRACE(std::string(c.type) + " " + c.fields);
        const std::string error = ReadError(c.type, c.fields);
        if (c.refused) {
            // Two checks are needed. The position shows that the error is tied to a place in the
            // document, and "is outside" shows that the range check raised it, not an unknown
            // field or a wrong type. For hp of -1e9 the text must hold both "Unit.json:1:" and "is
            // outside".
            EXPECT_NE(error.find("Unit.json:1:"), std::string::npos) << error;
            EXPECT_NE(error.find("is outside"), std::string::npos) << error;
        } else {
            // The whole text must be empty, so a tuned value that fails for some unrelated reason
            // is caught as well.
            EXPECT_EQ(error, "");
        }
    }
}

// The same idea for behaviour trees: a time can sit in the fields of a task or directly on a Wait
// node, and the rows cover both.
TEST(GameplayRangesTest, BehaviourTreeTimesOutsideTheirRangesAreRefused) {
    // A task timer or a wait of a billion seconds held a unit still for the whole level.
    const std::tuple<const char*, bool> cases[] = {
        {R"({"task": "MoveToTarget", "fields": {"timer": -1e9}})", true},
        {R"({"task": "SniperAim", "fields": {"timer": 1e30}})", true},
        {R"({"task": "PlayAnim", "fields": {"timer": 1}})", false},
        {R"({"type": "Wait", "seconds": 1e12})", true},
        {R"({"type": "Wait", "seconds": 2})", false},
    };
    for (const auto& [node, refused] : cases) {
        SCOPED_TRACE(node);
        // The node becomes the root of a minimal tree. The last row, for example, parses as
        // {"kind": "tree", "root": {"type": "Wait", "seconds": 2}}, all on one line.
        const JsonDocument doc = JsonDocument::Parse(
            std::string(R"({"kind": "tree", "root": )") + node + "}", "BehaviorTree/T.json");
        // Stays empty when parsing succeeds, so the search below finds nothing and yields false,
        // which is what a row with refused = false expects.
        std::string error;
        try {
            (void)BehaviorTreeAsset::Parse(doc);
        } catch (const ContentError& e) {
            error = e.what();
        }
        // One comparison serves both kinds of row: whether the position is present must equal the
        // refused flag. The text is printed on failure because the wording itself is not compared.
        EXPECT_EQ(error.find("BehaviorTree/T.json:1:") != std::string::npos, refused) << error;
    }
}

// The rows put the extreme value in three different places: the length of a state, the time of a
// key inside a track, and the speed of a state.
TEST(GameplayRangesTest, AnimationTimesAndSpeedsOutsideTheirRangesAreRefused) {
    // A key at 1.8e19 s left a lid opening for ever, and passed.
    const std::tuple<const char*, bool> cases[] = {
        {R"("length": 1.8e19, "tracks": [])", true},
        {R"("length": 1, "tracks": [{"path": "Lid", "position": [
            {"time": 0, "value": [0, 0, 0]}, {"time": 1.8e19, "value": [0, 1, 0]}]}])",
         true},
        {R"("length": 1, "speed": 1e9, "tracks": [])", true},
        {R"("length": 1.6, "speed": 2, "tracks": [])", false},
    };
    for (const auto& [state, refused] : cases) {
        SCOPED_TRACE(state);
        // The fragment supplies the remaining members of the only state, "Open", which is also the
        // default state of the only layer. The closing text ends, in order, the state, the state
        // list, the layer, the layer list and the root, so a fragment must leave its own brackets
        // balanced.
        const JsonDocument doc = JsonDocument::Parse(
            std::string(R"({"kind": "animationController", "layers": [{"name": "Base",
                "defaultState": "Open", "states": [{"name": "Open", )") +
                state + "}]}]}",
            "World/Lid.json");
        std::string error;
        try {
            (void)AnimationControllerAsset::Parse(doc);
        } catch (const ContentError& e) {
            error = e.what();
        }
        EXPECT_EQ(error.find("World/Lid.json:") != std::string::npos, refused) << error;
    }
}

// These rows start from the shipped weapon file and alter one number of one weapon, so a refusal
// can be put down to that number as long as the shipped file itself is accepted.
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
        // A fresh copy for each row keeps an earlier bad value from leaking into the next. Without
        // it, the dieForce of -5 would still be present in the last row, and the damage of 2500
        // would seem to be refused.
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
