// The level checker's rules for the hazards, run on small content folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentChecker.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;

std::string Problems(const std::string& templateText) {
    const fs::path root = fs::temp_directory_path() / ("rg-hazards-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "World");
    std::ofstream(root / "World" / "Blast.json") << R"({"kind": "template", "name": "Blast"})";
    std::ofstream(root / "World" / "Hazard.json") << templateText;
    std::string all;
    for (const ContentError& e : CheckContent(root, CheckScope::Part).problems) {
        all += std::string(e.what()) + "\n";
    }
    fs::remove_all(root);
    return all;
}

TEST(HazardChecks, EveryHazardIsWiredToBeSetOff) {
    struct Case {
        const char* name;
        const char* text;
        const char* mentions;  // empty: no problem
    };
    const Case cases[] = {
        {"a wired explosive", R"({"kind": "template", "layer": 18, "components": [
            {"type": "BoxCollider"},
            {"type": "ExplosionGoods", "fields": {"ExploreObj": "World/Blast"}}]})",
         ""},
        {"no blast", R"({"kind": "template", "layer": 18, "components": [
            {"type": "BoxCollider"}, {"type": "ZhaYaoTong"}]})",
         "field 'ExploreObj': ZhaYaoTong needs its explosion effect"},
        {"no collider", R"({"kind": "template", "layer": 18, "components": [
            {"type": "ExplosionGoods", "fields": {"ExploreObj": "World/Blast"}}]})",
         "ExplosionGoods needs a collider on its own object"},
        {"wrong layer", R"({"kind": "template", "components": [{"type": "SphereCollider"},
            {"type": "ExplosionGoods", "fields": {"ExploreObj": "World/Blast"}}]})",
         "must stand on layer 18"},
        {"trigger without a trap", R"({"kind": "template", "children": [{"name": "T",
            "layer": 18, "components": [{"type": "SphereCollider"},
            {"type": "TrapFistTrigger"}]}]})",
         "World/Hazard.json:3:13: field 'parent': a trap trigger needs the TrapFist"},
        {"mechanism without an end", R"({"kind": "template", "layer": 18, "components": [
            {"type": "BoxCollider"}, {"type": "JiGuan"}]})",
         "field 'target': a mechanism needs the Point"},
        {"mechanism shot through a part", R"({"kind": "template", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "JiGuan", "fields": {"target": "End"}}], "children": [
            {"name": "Beacon", "layer": 18, "components": [{"type": "SphereCollider"}]},
            {"name": "End", "components": [{"type": "Point"}]}]})",
         ""},
        {"mechanism nothing can shoot", R"({"kind": "template", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "JiGuan", "fields": {"target": "End"}}], "children": [
            {"name": "End", "components": [{"type": "Point"}]}]})",
         "a mechanism needs a collider on layer 18 to be shot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problems = Problems(c.text);
        if (std::string(c.mentions).empty()) {
            EXPECT_EQ(problems, "");
        } else {
            EXPECT_NE(problems.find(c.mentions), std::string::npos) << problems;
        }
    }
}

}  // namespace
}  // namespace rg::test
