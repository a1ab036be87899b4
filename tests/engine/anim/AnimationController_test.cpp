/*
 * Checks how the controller plays states, follows transitions, combines layers and reports bad
 * input, by reading back the local pose of animated children. BoxController builds one controller
 * in JSON; the fixture parses it and attaches it to a box whose lid is a grandchild, so a test
 * only has to play a state or set a trigger, run frames and compare the lid. The parse errors need
 * no engine and run from a table. The last two tests write files and load them by path, which adds
 * resource lookup and text positions.
 */
#include "engine/anim/AnimationController.h"

#include <gtest/gtest.h>

#include "../content/ContentFixture.h"
#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "support/EngineFixture.h"

namespace rg {
namespace {

using Json = nlohmann::json;

// A key holds its time in seconds and an array of three numbers; in rotation tracks these are
// Euler angles in degrees.
Json Key(double time, Vec3 v) {
    return {{"time", time}, {"value", {v.x, v.y, v.z}}};
}

// A box whose lid rises 2 m and tips 90 degrees over one second when opened.
Json BoxController() {
    Json lidOpen = {{"path", "Body/Lid"},
                    {"position", {Key(0, {0, 0, 0}), Key(1, {0, 2, 0})}},
                    {"rotation", {Key(0, {0, 0, 0}), Key(1, {90, 0, 0})}}};
    // Spin gives no length, so its last key sets it to 2 s. The lid moves 2 m each second: 2.5 s
    // wraps to 0.5 s and gives x = 1.
    Json spin = {{"path", "Body/Lid"}, {"position", {Key(0, {0, 0, 0}), Key(2, {4, 0, 0})}}};
    // One key at 0 is enough for Closed to pull the lid back to its zero position, which later
    // tests use to see that the default state was applied.
    Json shut = {{"path", "Body/Lid"}, {"position", {Key(0, {0, 0, 0})}}};
    // Base moves and turns the lid while Wobble only scales it, so the two layers share no
    // channel. Open's exit time of 1.5 lies past its length of 1, so the lid rests at its end for
    // half a second before the state changes to Closed.
    return {
        {"layers",
         {{{"name", "Base"},
           {"defaultState", "Closed"},
           {"states",
            {{{"name", "Closed"}, {"tracks", {shut}}},
             {{"name", "Open"}, {"length", 1}, {"tracks", {lidOpen}}},
             {{"name", "Spin"}, {"loop", true}, {"tracks", {spin}}},
             {{"name", "FastOpen"}, {"speed", 2}, {"tracks", {lidOpen}}}}},
           {"transitions",
            {{{"from", "Closed"}, {"to", "Open"}, {"trigger", "Open"}},
             {{"from", "Open"}, {"to", "Closed"}, {"exitTime", 1.5}},
             {{"from", "*"}, {"to", "Spin"}, {"trigger", "Spin"}}}}},
          {{"name", "Wobble"},
           {"states",
            {{{"name", "Still"}},
             {{"name", "Wobble"},
              {"tracks",
               {{{"path", "Body/Lid"}, {"scale", {Key(0, {1, 1, 1}), Key(1, {3, 1, 1})}}}}}}}}}}}};
}

class AnimationControllerTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& box = engine().CreateObject("EndBox");
        GameObject& body = engine().CreateObject("Body", &box.transform());
        lid_ = &engine().CreateObject("Lid", &body.transform()).transform();
        anim_ = &box.AddComponent<AnimationController>();
        // The path Body/Lid is followed from the object that carries the controller, so the box
        // itself is not part of it.
        anim_->SetController(AnimationControllerAsset::Parse(BoxController(), "Anim/EndBox"));
    }
    // Frames of 1/64 s add up exactly, so clip times land on the frame counts below.
    void Seconds(double s) { Frames(static_cast<int>(s * 64), 1.0 / 64); }

    Transform* lid_ = nullptr;
    AnimationController* anim_ = nullptr;
};

// Rotations are compared by the angle between them, so two ways of writing the same turn in Euler
// angles count as equal.
void ExpectPose(const Transform& t, Vec3 position, Vec3 euler) {
    EXPECT_NEAR(t.localPosition().x, position.x, 1e-4);
    EXPECT_NEAR(t.localPosition().y, position.y, 1e-4);
    EXPECT_NEAR(t.localPosition().z, position.z, 1e-4);
    EXPECT_LT(AngleBetween(t.localRotation(), QuatFromEuler(euler)), 0.01f);
}

TEST_F(AnimationControllerTest, PlayedStateSetsTheChildPoseAtTheClipTime) {
    struct Case {
        const char* state;
        double from;  // normalised start
        double timeScale;
        double seconds;  // of real time played
        Vec3 position;
        Vec3 euler;
    };
    const Case cases[] = {
        {"Open", 0, 1, 0, {0, 0, 0}, {0, 0, 0}},
        {"Open", 0, 1, 0.25, {0, 0.5, 0}, {22.5f, 0, 0}},
        {"Open", 0.5, 1, 0, {0, 1, 0}, {45, 0, 0}},
        {"Open", 0, 1, 1.25, {0, 2, 0}, {90, 0, 0}},      // not looping: holds its end
        {"Open", 0, 0.5, 1, {0, 1, 0}, {45, 0, 0}},       // clips run on scaled time
        {"FastOpen", 0, 1, 0.25, {0, 1, 0}, {45, 0, 0}},  // state speed 2
        {"Spin", 0, 1, 2.5, {1, 0, 0}, {0, 0, 0}},        // looping: wraps at its length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " from " + std::to_string(c.from) + " for " +
                     std::to_string(c.seconds));
        // Set for every row because the engine is shared: the row at scale 0.5 would otherwise
        // slow down the FastOpen row after it.
        engine().SetTimeScale(c.timeScale);
        // Play applies the pose at once: the rows with 0 seconds expect it before any clip time
        // has passed. A start of 0.5 in the one-second Open clip is y = 1 and 45 degrees.
        ASSERT_TRUE(anim_->Play(c.state, 0, c.from));
        Seconds(c.seconds);
        // Spin has no rotation track, and the row before it left the lid tipped by 45 degrees, so
        // only x is compared.
        if (std::string(c.state) != "Spin") {
            ExpectPose(*lid_, c.position, c.euler);
        } else {
            EXPECT_NEAR(lid_->localPosition().x, c.position.x, 1e-4);
        }
        // The longest Open row plays 1.25 s, which stays under the exit time of 1.5, so Open is
        // still the current state.
        EXPECT_EQ(anim_->currentState(), c.state);
    }
}

TEST_F(AnimationControllerTest, TransitionsFollowTriggersAndExitTimes) {
    EXPECT_EQ(anim_->currentState(), "Closed");
    // No transition names this trigger; setting it beside a real one must not get in the way of
    // that one.
    anim_->SetTrigger("Spin-nothing");
    anim_->SetTrigger("Open");
    Frames(1, 1.0 / 64);
    EXPECT_EQ(anim_->currentState(), "Open");
    EXPECT_DOUBLE_EQ(anim_->normalizedTime(), 0) << "a transition enters its state at its start";

    // Open leaves by itself at 1.5 of its length.
    Seconds(1.5);
    // 96 frames of 1/64 s bring the clip time to exactly 1.5, and reaching the exit time is enough
    // to leave.
    EXPECT_EQ(anim_->currentState(), "Closed");

    // A trigger no transition takes is gone after the next update: it cannot fire later.
    anim_->Play("Open");
    anim_->SetTrigger("Open");
    Frames(1, 1.0 / 64);
    EXPECT_EQ(anim_->currentState(), "Open");
    // Closed is the state that has a transition on Open, so a trigger left over from the frame
    // before would show here by opening the box again.
    anim_->Play("Closed");
    Frames(1, 1.0 / 64);
    EXPECT_EQ(anim_->currentState(), "Closed");

    // An any-state transition, and ResetTrigger takes a trigger back.
    anim_->SetTrigger("Spin");
    anim_->ResetTrigger("Spin");
    Frames(1, 1.0 / 64);
    EXPECT_EQ(anim_->currentState(), "Closed");
    anim_->SetTrigger("Spin");
    Frames(1, 1.0 / 64);
    EXPECT_EQ(anim_->currentState(), "Spin");
}

TEST_F(AnimationControllerTest, DisabledControllerHoldsItsPoseAndEnablingStartsTheDefault) {
    anim_->Play("Open");
    Seconds(0.25);
    anim_->SetEnabled(false);
    Seconds(0.5);
    // This is the pose at 0.25 s. Had the clip run on for the 0.5 s spent disabled, y would be
    // 1.5.
    ExpectPose(*lid_, {0, 0.5, 0}, {22.5f, 0, 0});
    // A start at 1 would lift the lid to y = 2 at once if the call were taken, so the unchanged
    // pose below proves that it was refused.
    EXPECT_FALSE(anim_->Play("Open", 0, 1)) << "play while disabled";
    ExpectPose(*lid_, {0, 0.5, 0}, {22.5f, 0, 0});

    // Moved to a place no clip uses, so that y = 0 can only come from enabling. Open is not
    // resumed either: the controller starts over in Closed.
    lid_->SetLocalPosition({5, 5, 5});
    anim_->SetEnabled(true);
    EXPECT_EQ(anim_->currentState(), "Closed");
    EXPECT_NEAR(lid_->localPosition().y, 0, 1e-5) << "the default state's pose is set at once";
}

TEST_F(AnimationControllerTest, ControllerGivenWhileDisabledWaitsForEnable) {
    GameObject& crate = engine().CreateObject("Crate");
    engine().CreateObject("Body", &crate.transform());
    Transform& lid = engine().CreateObject("Lid", &crate.transform().GetChild(0)).transform();
    // Closed would set y to 0, so a lid still at 9 shows that no state has been entered yet.
    lid.SetLocalPosition({0, 9, 0});
    auto& anim = crate.AddComponent<AnimationController>();
    anim.SetEnabled(false);
    anim.SetController(AnimationControllerAsset::Parse(BoxController(), "Anim/EndBox"));
    EXPECT_EQ(anim.currentState(), "");
    EXPECT_DOUBLE_EQ(anim.normalizedTime(), 0);
    EXPECT_FALSE(anim.Play("Open"));
    Frames(2);
    EXPECT_EQ(lid.localPosition().y, 9) << "nothing moves before the controller is enabled";
    anim.SetEnabled(true);
    EXPECT_EQ(anim.currentState(), "Closed");
    EXPECT_NEAR(lid.localPosition().y, 0, 1e-5);
}

TEST_F(AnimationControllerTest, LaterLayersWinOnTheChannelsTheyAnimate) {
    anim_->Play("Open", 0, 0.5);
    ASSERT_TRUE(anim_->Play("Wobble", 1, 0.5));
    // A frame of length 0 applies both layers without moving their clips. Halfway through, Open
    // gives y = 1 and Wobble gives an x scale of 2, midway between 1 and 3.
    Frames(1, 0);
    EXPECT_NEAR(lid_->localPosition().y, 1, 1e-4) << "base layer keeps its channels";
    EXPECT_NEAR(lid_->localScale().x, 2, 1e-4);
    EXPECT_EQ(anim_->currentState(1), "Wobble");
}

TEST_F(AnimationControllerTest, UnknownStateLogsOneWarningAndChangesNothing) {
    anim_->Play("Open", 0, 0.5);
    const Vec3 before = lid_->localPosition();
    const int warnings = log::WarningCount();
    EXPECT_FALSE(anim_->Play("Dance"));
    EXPECT_FALSE(anim_->Play("Dance"));
    // The controller has layers 0 and 1 only, so this fails on the layer although the state name
    // is known. The repeated Dance call adds no warning, which makes two for three failed calls.
    EXPECT_FALSE(anim_->Play("Open", 7));
    EXPECT_EQ(log::WarningCount(), warnings + 2) << "one for the state, one for the layer";
    EXPECT_EQ(anim_->currentState(), "Open");
    EXPECT_EQ(lid_->localPosition(), before);
}

TEST_F(AnimationControllerTest, MissingChildIsSkippedWithOneWarningAndTakenUpOnceThere) {
    // The layer names no default state and still starts Idle, its only one. One track points at a
    // child that does not exist yet, the other at the object itself.
    Json file = {{"layers",
                  {{{"states",
                     {{{"name", "Idle"},
                       {"tracks",
                        {{{"path", "Nope"}, {"position", {Key(0, {1, 1, 1})}}},
                         {{"path", ""}, {"position", {Key(0, {0, 3, 0})}}}}}}}}}}}};
    const int warnings = log::WarningCount();
    GameObject& o = engine().CreateObject("Crate");
    auto& anim = o.AddComponent<AnimationController>();
    anim.SetController(AnimationControllerAsset::Parse(file, "Anim/Crate"));
    // Three updates meet the missing child, yet only the first may warn.
    Frames(3);
    EXPECT_EQ(log::WarningCount(), warnings + 1);
    EXPECT_NEAR(o.transform().localPosition().y, 3, 1e-5) << "the empty path is the object";

    // A child made later at the path is animated, and so is one replacing it once destroyed.
    GameObject& late = engine().CreateObject("Nope", &o.transform());
    Frames(1);
    EXPECT_NEAR(late.transform().localPosition().x, 1, 1e-5);
    engine().Destroy(late);
    // Destroy takes effect at the end of a frame, so one has to pass before the replacement is
    // made; otherwise two children would carry the name.
    Frames(1);
    GameObject& again = engine().CreateObject("Nope", &o.transform());
    Frames(1);
    EXPECT_NEAR(again.transform().localPosition().x, 1, 1e-5);
    EXPECT_EQ(log::WarningCount(), warnings + 1);
}

TEST(AnimationControllerAssetTest, BrokenControllersAreContentErrors) {
    struct Case {
        const char* name;
        Json file;
        const char* inMessage;
    };
    // A complete state in its smallest form, so that a row using it fails only through the error
    // planted around it.
    Json ok = {{"name", "A"}};
    // KeysGoingBack expects the JSON path of the second key, index 1, because its time of 0.5
    // follows a key at 1.
    const Case cases[] = {
        {"NoLayers", Json::object(), "field 'layers'"},
        {"UnknownField", {{"layers", {{{"states", {ok}}, {"stat", 1}}}}}, "field 'stat'"},
        {"DuplicateState", {{"layers", {{{"states", {ok, ok}}}}}}, "a second state named 'A'"},
        {"BadDefault",
         {{"layers", {{{"states", {ok}}, {"defaultState", "B"}}}}},
         "no state named 'B'"},
        {"TransitionToNowhere",
         {{"layers",
           {{{"states", {ok}},
             {"transitions", {{{"from", "A"}, {"to", "B"}, {"trigger", "x"}}}}}}}},
         "field 'to'"},
        {"TransitionWithoutCondition",
         {{"layers", {{{"states", {ok}}, {"transitions", {{{"from", "A"}, {"to", "A"}}}}}}}},
         "needs a \"trigger\""},
        {"KeysGoingBack",
         {{"layers",
           {{{"states",
              {{{"name", "A"},
                {"tracks",
                 {{{"path", "X"}, {"position", {Key(1, {0, 0, 0}), Key(0.5, {0, 0, 0})}}}}}}}}}}}},
         "/layers/0/states/0/tracks/0/position/1/time"},
        {"ShortVector",
         {{"layers",
           {{{"states",
              {{{"name", "A"},
                {"tracks", {{{"path", "X"}, {"scale", {{{"time", 0}, {"value", {1, 2}}}}}}}}}}}}}}},
         "3 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            AnimationControllerAsset::Parse(c.file, "Anim/Bad");
            // Reached only when Parse accepts the broken file. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "parsed";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "Anim/Bad");
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        }
    }
}

class ControllerContentTest : public test::ContentTest {};

TEST_F(ControllerContentTest, TemplateControllerLoadsByPathAndStartsItsDefaultState) {
    Json file = BoxController();
    // A resource file states its kind, which the tests that parse a Json value directly leave out.
    file["kind"] = "animationController";
    Write("Anim/EndBox.json", file.dump(2));
    Write("Level/EndBox.json", R"({"kind": "template", "name": "EndBox",
        "components": [{"type": "AnimationController", "fields": {"controller": "Anim/EndBox"}}],
        "children": [{"name": "Body", "children": [{"name": "Lid", "position": [0, 7, 0]}]}]})");
    GameObject& box = Instantiate(*resources().LoadTemplate("Level/EndBox"));
    auto* anim = box.GetComponent<AnimationController>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->currentState(), "Closed");
    // The template puts the lid at y = 7, so 0 shows that the default pose was applied before any
    // frame ran.
    EXPECT_NEAR(box.transform().Find("Body/Lid")->localPosition().y, 0, 1e-5);
    anim->SetTrigger("Open");
    // The first frame takes the transition and enters Open at time 0. The other 16 advance it by
    // 16/64 = 0.25 s, a quarter of the 2 m rise.
    Frames(17, 1.0 / 64);
    EXPECT_NEAR(box.transform().Find("Body/Lid")->localPosition().y, 0.5, 1e-4);
}

TEST_F(ControllerContentTest, ControllerFileErrorsNameLineAndColumn) {
    Write("Anim/Bad.json",
          "{\n  \"kind\": \"animationController\",\n  \"layers\": [\n"
          "    { \"states\": [ { \"name\": \"A\", \"lenght\": 1 } ] }\n  ]\n}\n");
    try {
        resources().Load<AnimationControllerAsset>("Anim/Bad");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.pos().line, 4) << e.what();
        EXPECT_EQ(e.field(), "lenght");
    }
}

}  // namespace
}  // namespace rg
