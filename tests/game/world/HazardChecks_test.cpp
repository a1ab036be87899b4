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

// Writes the text as World/Hazard.json beside a valid Blast template, runs the content check on
// that folder and returns the messages joined by newlines, or an empty string when there are none.
// The folder is deleted before returning, so nothing carries over to the next case.
std::string Problems(const std::string& templateText) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("rg-hazards-" + std::to_string(getpid()));
    // Clears what an aborted run with the same id may have left; a missing folder is not an error
    // here.
    fs::remove_all(root);
    fs::create_directories(root / "World");
    // The stream is a temporary, closed at the end of the statement, so the file is fully written
    // before the check reads it. The hazards name this template as their blast, so it has to
    // exist.
    std::ofstream(root / "World" / "Blast.json")
        << R"({"kind": "template", "name": "Blast", "components": [{"type": "BlastEffect"}]})";
    std::ofstream(root / "World" / "Hazard.json") << templateText;
    std::string all;
    // Reading the member directly in the loop header keeps a result returned by value alive for
    // the whole loop, which a getter returning a reference would not ensure before C++23.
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
    // Each faulty template differs from a sound one in the point it tests. The trap trigger case
    // also expects position 3:13, which comes from the raw text: the component opens on its third
    // line after 12 spaces. Indenting that text anew changes the column and fails the case.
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
        // An empty expectation demands no problems at all, while a filled one is searched for as a
        // part of the output, so further messages beside it do not fail the case.
        if (std::string(c.mentions).empty()) {
            EXPECT_EQ(problems, "");
        } else {
            EXPECT_NE(problems.find(c.mentions), std::string::npos) << problems;
        }
    }
}

// The templates are written once, then each case puts one copy into a scene and checks the whole
// folder again. Problems are sorted by the file they are reported in, which separates faults of
// the copy from faults of its template.
TEST(HazardChecks, ACopyInASceneIsCheckedAsTheTreeItBuilds) {
    // An override that moves a barrel off layer 18 or takes a mechanism's only shootable part
    // with it passed the check: the copy was never looked into.
    const fs::path root = fs::temp_directory_path() / ("rg-copies-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "World");
    fs::create_directories(root / "Scenes");
    std::ofstream(root / "World" / "Blast.json")
        << R"({"kind": "template", "name": "Blast", "components": [{"type": "BlastEffect"}]})";
    // Sound as it stands, so a problem reported for a copy of it must come from what the copy
    // changes.
    std::ofstream(root / "World" / "Barrel.json") << R"({"kind": "template", "layer": 18,
        "components": [{"type": "BoxCollider"},
                       {"type": "ZhaYaoTong", "fields": {"ExploreObj": "World/Blast"}}]})";
    // The root has a trigger collider but no layer 18, so Beacon is the one part that makes the
    // mechanism shootable. Moving Beacon to layer 0 therefore breaks the copy, though the root is
    // untouched.
    std::ofstream(root / "World" / "Slider.json") << R"({"kind": "template", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true}},
        {"type": "JiGuan", "fields": {"target": "End"}}], "children": [
        {"name": "Beacon", "layer": 18, "components": [{"type": "SphereCollider"}]},
        {"name": "End", "components": [{"type": "Point"}]}]})";
    // Wrong in the template itself: reported there, not again at each copy.
    std::ofstream(root / "World" / "Unwired.json") << R"({"kind": "template", "layer": 18,
        "components": [{"type": "BoxCollider"}, {"type": "ExplosionGoods"}]})";
    struct Case {
        const char* name;
        const char* copy;
        const char* mentions;  // empty: no problem
    };
    // The first layer case expects position 1:29, since the scene text written in the loop has 28
    // characters before the copy; changing that opening text moves the column. The case that adds
    // a hazard supplies layer and collider itself, leaving the missing blast as the fault.
    const Case cases[] = {
        {"a plain copy", R"({"template": "World/Barrel"})", ""},
        {"moved off its layer by an override",
         R"({"template": "World/Barrel", "overrides": [{"path": ".", "layer": 3}]})",
         "Scenes/Level.json:1:29: field 'type': in this copy of World/Barrel: ZhaYaoTong must "
         "stand on layer 18"},
        {"moved off its layer by the copy's own key", R"({"template": "World/Barrel", "layer": 0})",
         "in this copy of World/Barrel: ZhaYaoTong must stand on layer 18"},
        {"a part moved off its layer", R"({"template": "World/Slider", "overrides": [
            {"path": "Beacon", "layer": 0}]})",
         "in this copy of World/Slider: a mechanism needs a collider on layer 18 to be shot"},
        {"a hazard added to a copy without its blast",
         R"({"template": "World/Blast", "layer": 18, "components": [{"type": "BoxCollider"},
            {"type": "ExplosionGoods"}]})",
         "in this copy of World/Blast: ExplosionGoods needs its explosion effect"},
        {"a copy of a broken template", R"({"template": "World/Unwired"})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same scene file is overwritten for each case, so one copy at a time is under check.
        // The temporary stream closes it before the check starts.
        std::ofstream(root / "Scenes" / "Level.json", std::ios::trunc)
            << R"({"kind": "scene", "roots": [)" << c.copy << "]}";
        std::string inScene;
        size_t inTemplate = 0;
        for (const ContentError& e : CheckContent(root, CheckScope::Part).problems) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match nowhere but at the start, so this
            // tests whether the message begins with the folder name.
            if (what.rfind("Scenes/", 0) == 0) {
                inScene += what + "\n";
            } else if (what.rfind("World/Unwired.json", 0) == 0) {
                ++inTemplate;
            }
        }
        // Unwired.json lies in the folder during each pass, so its fault must turn up exactly once
        // per check, including the last case, where a copy of it stands in the scene.
        EXPECT_EQ(inTemplate, 1u);
        if (std::string(c.mentions).empty()) {
            // Each collected line begins with this folder name, so not finding it means that the
            // scene had no problems.
            EXPECT_EQ(inScene.find("Scenes/"), std::string::npos) << inScene;
        } else {
            EXPECT_NE(inScene.find(c.mentions), std::string::npos) << inScene;
        }
    }
    // Failed EXPECT checks do not leave the test, so the folder is removed even when a case goes
    // wrong.
    fs::remove_all(root);
}

}  // namespace
}  // namespace rg::test
