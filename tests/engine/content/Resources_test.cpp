/*
 * Exercises the resource service on real files: which paths it accepts, how it reports failures,
 * what it caches, and how it turns JSON into typed objects. There are two typed routes. LoadAsset
 * fills a record from the fields its Describe lists, while Load hands the document to a parser
 * registered for the kind. ErrorOf turns a thrown ContentError into text that the tests can
 * search.
 */
#include "engine/content/Resources.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/content/Template.h"

namespace rg::test {
namespace {

struct Recoil {
    float kick = 1;  // degrees
    // Describe ties JSON keys to members. A key that is not listed is an error, and a listed one
    // that is absent leaves the member's initial value.
    static void Describe(RecordBuilder<Recoil>& r) { r.Field("kick", &Recoil::kick); }
};

struct WeaponRecord {
    std::string name;
    float damage = 10;
    int clipSize = 30;
    Recoil recoil;
    std::vector<Recoil> bursts;
    ResourcePath shot;
    static void Describe(RecordBuilder<WeaponRecord>& r) {
        r.Field("name", &WeaponRecord::name);
        r.Field("damage", &WeaponRecord::damage);
        r.Field("clipSize", &WeaponRecord::clipSize);
        r.Field("recoil", &WeaponRecord::recoil);
        r.Field("bursts", &WeaponRecord::bursts);
        r.Field("shot", &WeaponRecord::shot);
    }
};

// A kind another service would parse: here just the number of steps in a list.
struct StepList {
    size_t steps = 0;
};
// The error points at the document's root, path "", because the missing key has no position of its
// own. The service parameter is unnamed since this parser loads nothing further.
std::shared_ptr<const StepList> ParseStepList(const JsonDocument& doc, Resources&) {
    if (!doc.root().contains("steps")) {
        throw ContentError(doc.file(), doc.PosOf(""), "steps", "a step list needs steps");
    }
    return std::make_shared<const StepList>(StepList{doc.root()["steps"].size()});
}
// Runs during static initialization, so the kind is known before the first test; a later attempt
// to register it again returns false.
RG_REGISTER_RESOURCE_KIND(StepList, "testSteps", &ParseStepList);

using ResourcesTest = ContentTest;

// Returns the message of a ContentError, or an empty string when load succeeds; other exceptions
// pass through and fail the test.
std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const ContentError& e) {
        return e.what();
    }
    return {};
}

TEST_F(ResourcesTest, PathGuardRefusesPathsThatLeaveTheRoot) {
    Write("Inside/Real.json", "{}");
    std::filesystem::create_directories(root_ / "outside");
    // A real file outside the root, so that a refusal comes from the path check and not from the
    // file being absent.
    std::ofstream(root_ / "outside" / "Secret.json") << "{}";
    // Two links that differ only in where they lead: Escape goes out of the content root and is
    // refused, Alias stays inside and works. The names alone look equally harmless, so the check
    // has to follow links.
    std::filesystem::create_directory_symlink(root_ / "outside", root_ / "content" / "Escape");
    std::filesystem::create_directory_symlink(root_ / "content" / "Inside",
                                              root_ / "content" / "Alias");
    struct Case {
        const char* path;
        const char* mentions;  // "" when the path is fine
    };
    const Case cases[] = {
        {"/etc/passwd", "it is absolute"},
        {"../outside/Secret", "contains \"..\""},
        {"Inside/../../outside/Secret", "contains \"..\""},
        {"Escape/Secret", "leads outside the content root"},
        {"Inside//Real", "empty or \".\" part"},
        {"Inside\\Real", "backslash"},
        {"", "it is empty"},
        {"Alias/Real", ""},
        {"Inside/Real", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error = ErrorOf([&] { resources().LoadJson(c.path); });
        if (*c.mentions == '\0') {
            EXPECT_EQ(error, "");
            EXPECT_TRUE(resources().Exists(c.path));
        } else {
            EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
            // The message must quote the path just as the caller wrote it.
            EXPECT_NE(error.find(std::string("\"") + c.path + "\""), std::string::npos) << error;
            // For a refused path Exists answers false rather than throwing.
            EXPECT_FALSE(resources().Exists(c.path));
        }
    }
}

TEST_F(ResourcesTest, MissingAndMalformedResourcesNameThePathAndPosition) {
    EXPECT_NE(ErrorOf([&] {
                  resources().LoadText("LevelData/999");
              }).find("resource \"LevelData/999\" not found"),
              std::string::npos);
    Write("LevelData/1.json", "{\n  \"scene\": \"Level1\",\n  \"waves\": [1, 2,, 3]\n}");
    EXPECT_NE(ErrorOf([&] {
                  resources().LoadJson("LevelData/1");
              }).find("LevelData/1.json:3:18: malformed JSON"),
              std::string::npos);
}

TEST_F(ResourcesTest, CachesUntilCleared) {
    Write("Notes/Readme.txt", "first");
    Write("Units/A.json", R"({"name": "A"})");
    EXPECT_EQ(resources().LoadText("Notes/Readme"), "first");
    auto a = resources().LoadTemplate("Units/A");
    // Changing the file on disk must not show until ClearCache is called.
    Write("Notes/Readme.txt", "second");
    EXPECT_EQ(resources().LoadText("Notes/Readme"), "first");
    EXPECT_EQ(resources().LoadTemplate("Units/A"), a);
    resources().ClearCache();
    EXPECT_EQ(resources().LoadText("Notes/Readme"), "second");
    // Units/A.json was never rewritten, so a result unequal to a shows that a new template was
    // made; the comparison is by identity, not by content.
    EXPECT_NE(resources().LoadTemplate("Units/A"), a);
}

TEST_F(ResourcesTest, ReadsTypedRecordsWithNestedRecords) {
    Write("Weapons/Rifle.json", R"({"kind": "weapon", "name": "Rifle", "damage": 35,
        "recoil": {"kick": 2.5}, "bursts": [{"kick": 1}, {"kick": 3}], "shot": "Sounds/Shot"})");
    auto rifle = resources().LoadAsset<WeaponRecord>("Weapons/Rifle");
    EXPECT_EQ(rifle->name, "Rifle");
    EXPECT_FLOAT_EQ(rifle->damage, 35);
    // clipSize is not in the file, so the record keeps its own default of 30.
    EXPECT_EQ(rifle->clipSize, 30);
    EXPECT_FLOAT_EQ(rifle->recoil.kick, 2.5f);
    ASSERT_EQ(rifle->bursts.size(), 2u);
    EXPECT_FLOAT_EQ(rifle->bursts[1].kick, 3);
    EXPECT_EQ(rifle->shot.path, "Sounds/Shot");
    // A second load returns the same record object, not an equal copy.
    EXPECT_EQ(resources().LoadAsset<WeaponRecord>("Weapons/Rifle"), rifle);

    Write("Weapons/Bad.json", "{\"name\": \"Bad\",\n \"bursts\": [{\"kick\": 1}, {\"kik\": 3}]}");
    std::string error = ErrorOf([&] { resources().LoadAsset<WeaponRecord>("Weapons/Bad"); });
    EXPECT_NE(error.find("Weapons/Bad.json:2:27: field 'bursts[1].kik'"), std::string::npos)
        << error;
}

TEST_F(ResourcesTest, LoadsRegisteredKindsThroughTheirParser) {
    Write("Trees/Patrol.json", R"({"kind": "testSteps", "steps": [1, 2, 3]})");
    Write("Trees/Broken.json", R"({"kind": "testSteps"})");
    auto list = resources().Load<StepList>("Trees/Patrol");
    EXPECT_EQ(list->steps, 3u);
    // Results of a registered parser are cached like the others, so the same object comes back.
    EXPECT_EQ(resources().Load<StepList>("Trees/Patrol"), list);
    EXPECT_NE(ErrorOf([&] {
                  resources().Load<StepList>("Trees/Broken");
              }).find("a step list needs steps"),
              std::string::npos);
    EXPECT_NE(ResourceKinds::Instance().Find("testSteps"), nullptr);
    EXPECT_FALSE(ResourceKinds::Instance().Register<StepList>("testSteps", &ParseStepList));
}

}  // namespace
}  // namespace rg::test
