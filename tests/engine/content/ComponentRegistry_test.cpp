/*
 * Checks how registered component fields are read from JSON, written back, and reported when a
 * value is bad. Sample registers its members under the name "TestSample"; ReadSample parses a
 * text, finds that type in the registry and fills a new Sample, and the tests then look at the
 * members or at the ContentError thrown on the way. The JsonDocument tests at the end need no
 * engine and check the line and column positions that such errors carry.
 */
#include "engine/content/ComponentRegistry.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace rg {
namespace {

enum class Mood { Calm = 0, Angry = 3 };

class Sample : public Component {
    RG_COMPONENT(Sample)
  public:
    bool flag_ = false;
    // Nonzero on purpose of the test for absent fields: a reader that reset a missing count to 0
    // would be caught, while one that leaves it alone keeps 7.
    int count_ = 7;
    float speed_ = 1.5f;
    double weight_ = 0;
    std::string label_ = "none";
    Vec2 size2_{0, 0};
    Vec3 offset_{0, 0, 0};
    Vec4 plane_{0, 0, 0, 0};
    Quat turn_{1, 0, 0, 0};
    Color tint_;
    Mood mood_ = Mood::Calm;
    Mood rawMood_ = Mood::Calm;
    ResourcePath prefab_;
    std::vector<int> steps_;
    std::vector<Vec3> points_;
    Curve ramp_;
};

RG_REGISTER_COMPONENT(Sample, "TestSample") {
    t.Field("flag", &Sample::flag_);
    t.Field("count", &Sample::count_);
    t.Field("speed", &Sample::speed_);
    t.Field("weight", &Sample::weight_);
    t.Field("label", &Sample::label_);
    t.Field("size2", &Sample::size2_);
    t.Field("offset", &Sample::offset_);
    t.Field("plane", &Sample::plane_);
    t.Field("turn", &Sample::turn_);
    t.Field("tint", &Sample::tint_);
    // With a name list the JSON holds "Angry" rather than 3, WriteFields gives the name back, and
    // an unknown name is answered with the list "Calm, Angry".
    t.Field("mood", &Sample::mood_, {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    // Without a name list the enum is read as its number, so 3 becomes Mood::Angry.
    t.Field("rawMood", &Sample::rawMood_);
    t.Field("prefab", &Sample::prefab_);
    t.Field("steps", &Sample::steps_);
    t.Field("points", &Sample::points_);
    t.Field("ramp", &Sample::ramp_);
}

class ComponentRegistryTest : public test::EngineTest {
  protected:
    // Read `fieldsJson` into a fresh Sample on a new object.
    Sample& ReadSample(const std::string& fieldsJson) {
        doc_ = JsonDocument::Parse(fieldsJson, "sample.json");
        const ComponentType* type = ComponentRegistry::Instance().Find("TestSample");
        EXPECT_NE(type, nullptr);
        // Each call makes its own object, so a Sample from an earlier call can still be compared
        // with a later one.
        GameObject& object = engine().CreateObject("Holder");
        auto& sample = object.AddComponent<Sample>();
        // doc_ goes along with its root so that an error can give the file name "sample.json" and
        // the line of the bad field.
        ReadFields(*type, sample, doc_.root(), doc_, "", nullptr);
        return sample;
    }
    JsonDocument doc_;
};

TEST_F(ComponentRegistryTest, ReadsEveryBasicFieldType) {
    Sample& s = ReadSample(R"({
        "flag": true, "count": -4, "speed": 2, "weight": 0.25, "label": "hello",
        "size2": [1, 2], "offset": [1, 2, 3], "plane": [0, 1, 0, 5], "turn": [0, 90, 0],
        "tint": [255, 0, 51], "mood": "Angry", "rawMood": 3, "prefab": "Units/Soldier",
        "steps": [3, 1, 2], "points": [[1, 0, 0], [0, 0, 1]], "ramp": [[0, 0], [2, 10]]
    })");
    EXPECT_TRUE(s.flag_);
    EXPECT_EQ(s.count_, -4);
    EXPECT_FLOAT_EQ(s.speed_, 2.0f);
    EXPECT_DOUBLE_EQ(s.weight_, 0.25);
    EXPECT_EQ(s.label_, "hello");
    EXPECT_EQ(s.size2_, Vec2(1, 2));
    EXPECT_EQ(s.offset_, Vec3(1, 2, 3));
    EXPECT_EQ(s.plane_, Vec4(0, 1, 0, 5));
    // The three numbers of "turn" are angles in degrees. The 90 about y swings the forward
    // direction onto +x, which is why x is near 1 and z near 0; the tolerance absorbs
    // trigonometric rounding.
    Vec3 turned = ForwardOf(s.turn_);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    // Colour channels are scaled from 0-255 to 0-1, so 255 gives 1.0 and 51 / 255 gives 0.2. The
    // JSON has three channels, and the left-out alpha comes out as 1.0.
    EXPECT_FLOAT_EQ(s.tint_.r, 1.0f);
    EXPECT_FLOAT_EQ(s.tint_.b, 0.2f);
    EXPECT_FLOAT_EQ(s.tint_.a, 1.0f);
    EXPECT_EQ(s.mood_, Mood::Angry);
    EXPECT_EQ(s.rawMood_, Mood::Angry);
    EXPECT_EQ(s.prefab_.path, "Units/Soldier");
    EXPECT_EQ(s.steps_, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(s.points_.size(), 2u);
    EXPECT_EQ(s.points_[1], Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(s.ramp_.Evaluate(2), 10);
    // Time 5 lies past the last key at 2, so the curve holds that key's value of 10 instead of
    // extrapolating to 25.
    EXPECT_FLOAT_EQ(s.ramp_.Evaluate(5), 10);
}

TEST_F(ComponentRegistryTest, AbsentFieldsKeepTheirDefaults) {
    Sample& s = ReadSample(R"({"flag": true})");
    EXPECT_EQ(s.count_, 7);
    EXPECT_EQ(s.label_, "none");
}

// Reads, writes and reads again, then compares the two Samples. The ramp mixes a key of two
// numbers with one of four, so both forms have to survive the trip.
TEST_F(ComponentRegistryTest, WrittenFieldsReadBackTheSame) {
    Sample& s = ReadSample(R"({"count": 9, "tint": [10, 20, 30, 40], "turn": [10, 20, 30],
                              "mood": "Angry", "steps": [5], "prefab": "A/B",
                              "ramp": [[0, 1], [1, 3, 0, 0]]})");
    const ComponentType& type = *ComponentRegistry::Instance().Find("TestSample");
    Json written = WriteFields(type, s, {});
    EXPECT_EQ(written["mood"], "Angry");
    Sample& again = ReadSample(written.dump());
    EXPECT_EQ(again.count_, 9);
    EXPECT_EQ(again.tint_, s.tint_);
    // Compared by angle because going from degrees to a quaternion and back rounds; exact equality
    // would be too strict.
    EXPECT_LT(AngleBetween(again.turn_, s.turn_), 1e-3f);
    EXPECT_EQ(again.steps_, s.steps_);
    EXPECT_EQ(again.prefab_, s.prefab_);
    EXPECT_EQ(again.ramp_, s.ramp_);
}

TEST_F(ComponentRegistryTest, BadValuesNameFileLineAndField) {
    struct Case {
        const char* json;
        const char* field;
        int line;
        const char* mentions;
    };
    const Case cases[] = {
        {"{\n  \"count\": 2.5\n}", "count", 2, "whole number"},
        {"{\n\n  \"flag\": 1}", "flag", 3, "true or false"},
        {"{\"offset\": [1, 2]}", "offset", 1, "3 numbers"},
        {"{\"tint\": [300, 0, 0]}", "tint", 1, "0-255"},
        {"{\"mood\": \"Sleepy\"}", "mood", 1, "Calm, Angry"},
        {"{\"prefab\": \"../secrets\"}", "prefab", 1, "\"..\""},
        {"{\"prefab\": \"/etc/passwd\"}", "prefab", 1, "absolute"},
        {"{\"steps\": [1, \"x\"]}", "steps[1]", 1, "whole number"},
        {"{\"label\": 5}", "label", 1, "string"},
        {"{\"ramp\": [[1, 0], [0, 1]]}", "ramp", 1, "not after the previous key"},
        {"{\n \"count\": 1,\n \"wings\": 2}", "wings", 3, "no field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ReadSample(c.json);
            // Reached only when the bad value was accepted. It records a failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "sample.json");
            EXPECT_EQ(e.field(), c.field);
            EXPECT_EQ(e.pos().line, c.line);
            EXPECT_GT(e.pos().column, 0);
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST_F(ComponentRegistryTest, FindsTypesByNameAndClassAndRefusesDuplicates) {
    auto& registry = ComponentRegistry::Instance();
    ASSERT_NE(registry.Find("TestSample"), nullptr);
    EXPECT_EQ(registry.Find(typeid(Sample)), registry.Find("TestSample"));
    EXPECT_EQ(registry.Find("NoSuchType"), nullptr);
    // A second registration under a taken name returns false, so the caller can tell that it was
    // refused.
    EXPECT_FALSE(registry.Register<Sample>("TestSample", &Sample::RegisterFields));
    auto made = registry.Find("TestSample")->create();
    EXPECT_EQ(made->typeName(), "TestSample");
}

// Lines and columns count from 1, and the column is where the parser gave up, not where the
// mistake began. In {"a": 1,} that is the brace at column 9, and for the unfinished [1, 2 it is
// column 6, one past the five characters.
TEST(JsonDocumentTest, MalformedJsonNamesLineAndColumn) {
    struct Case {
        const char* text;
        int line;
        int column;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", 3, 11},  // where reading stopped
        {"{\"a\": 1,}", 1, 9},
        {"[1, 2", 1, 6},
        {"{\n\n\n  \"a\" 1}", 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            JsonDocument::Parse(c.text, "bad.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "bad.json");
            EXPECT_EQ(e.pos().line, c.line) << e.what();
            EXPECT_EQ(e.pos().column, c.column) << e.what();
            EXPECT_NE(std::string(e.what()).find("malformed JSON"), std::string::npos);
        }
    }
}

TEST(JsonDocumentTest, RepeatedKeyIsAnError) {
    try {
        JsonDocument::Parse("{\"a\": 1,\n \"a\": 2}", "dup.json");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.field(), "a");
        EXPECT_EQ(e.pos().line, 2);
    }
}

TEST(JsonDocumentTest, RemembersWhereValuesAre) {
    JsonDocument doc =
        JsonDocument::Parse("{\n \"list\": [\n  1,\n  {\"x/y\": 2}\n ]\n}", "p.json");
    EXPECT_EQ(doc.PosOf("/list").line, 2);
    EXPECT_EQ(doc.PosOf("/list/0").line, 3);
    // Paths are JSON pointers, where a slash inside a key is written ~1, so x~1y finds the key
    // "x/y". The position is the key's opening quote at column 4, not the value 2 further right.
    EXPECT_EQ(doc.PosOf("/list/1/x~1y"), (SourcePos{4, 4}));
    EXPECT_EQ(doc.root()["list"][1]["x/y"], 2);
}

}  // namespace
}  // namespace rg
