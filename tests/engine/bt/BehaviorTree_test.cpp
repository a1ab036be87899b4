/*
 * Runs behavior trees built from small JSON snippets and compares the exact order in which task
 * hooks are called. Probe and Saboteur are tasks registered for these tests; their hooks append
 * lines to one shared journal, with Probe's lines numbered by frame. A test starts the journal,
 * makes a tree, runs frames and then compares the lines or checks that starts and ends pair up.
 * The journal outlives a single tree and a single test, so it has to be started afresh before each
 * case. Further tests cover broken assets and trees loaded from files by path.
 */
#include "engine/bt/BehaviorTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../content/ContentFixture.h"
#include "engine/bt/TaskRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace rg {
namespace {

using Json = nlohmann::json;

// Every hook of the test tasks writes "<frame>:<label>:<hook>" here; frames count from the
// frame before the case began.
std::vector<std::string>& Journal() {
    // A function-local static, because tasks are created by the tree from JSON and have no other
    // way to reach the test that reads their lines.
    static std::vector<std::string> journal;
    return journal;
}
uint64_t& FrameBase() {
    static uint64_t base = 0;
    return base;
}
// Taking the current frame count as base makes the next frame number 1, however many frames the
// engine ran for earlier cases. Call it before the tree gets its first frame, or the lines carry
// the wrong numbers.
void StartJournal(const Engine& engine) {
    Journal().clear();
    FrameBase() = engine.time().frameCount;
}

/// Runs for `ticks` Running ticks, then finishes with Success (or Failure when `fail`).
class Probe : public Task {
  public:
    std::string label = "?";
    int ticks = 0;
    bool fail = false;
    bool quietSteps = false;  // leave physics and after-frame hooks out of the journal
    int runs = 0;             // counts runs; lives as long as the tree

    void OnStart() override {
        // runs is never reset and so adds up over restarts of the tree, while left_ is refilled so
        // that every run lasts equally long.
        ++runs;
        left_ = ticks;
        Note("start");
    }
    TaskStatus OnTick() override {
        Note("tick");
        // The count is tested before it drops, so a run takes ticks + 1 ticks: with ticks = 1 the
        // first returns Running and the second finishes. With 0 the task finishes on its first
        // tick.
        if (left_-- > 0) {
            return TaskStatus::Running;
        }
        return fail ? TaskStatus::Failure : TaskStatus::Success;
    }
    void OnEnd() override { Note("end"); }
    void OnPhysicsStep() override {
        if (!quietSteps) {
            Note("physics");
        }
    }
    void OnAfterFrame() override {
        if (!quietSteps) {
            Note("after");
        }
    }

  private:
    // With base 10, label b and hook tick, frame 12 gives "2:b:tick". ExpectRunsPaired takes the
    // line apart by its first and last colon, so a label should hold no colon.
    void Note(const char* hook) {
        Journal().push_back(std::to_string(time().frameCount - FrameBase()) + ":" + label + ":" +
                            hook);
    }
    int left_ = 0;
};

// These fields can be set from a tree's JSON. runs is left out, as it is a result that tests read
// and not a setting.
RG_REGISTER_TASK(Probe, "Probe") {
    t.Field("label", &Probe::label);
    t.Field("ticks", &Probe::ticks);
    t.Field("fail", &Probe::fail);
    t.Field("quietSteps", &Probe::quietSteps);
}

/// Disables or replaces its own tree from inside a hook.
class Saboteur : public Task {
  public:
    std::string when = "tick";  // "start" or "tick"
    bool swap = false;          // replace the tree instead of disabling it
    // A tree cannot be passed through the JSON fields, so it is shared through this static. A test
    // must fill it before a Saboteur with swap set strikes.
    static std::shared_ptr<const BehaviorTreeAsset>& Replacement() {
        static std::shared_ptr<const BehaviorTreeAsset> tree;
        return tree;
    }

    void OnStart() override {
        // Saboteur lines carry no frame number, unlike those of Probe.
        Journal().push_back("saboteur:start");
        if (when == "start") {
            Strike();
        }
    }
    TaskStatus OnTick() override {
        Journal().push_back("saboteur:tick");
        if (when == "tick") {
            Strike();
        }
        // Running is returned even after a strike, so an end in the journal comes from stopping
        // the tree and not from the task finishing by itself.
        return TaskStatus::Running;
    }
    void OnEnd() override { Journal().push_back("saboteur:end"); }

  private:
    // Called from inside OnStart or OnTick, so the tree is told to stop or change while it is
    // still in the middle of running this very task.
    void Strike() {
        if (swap) {
            tree().SetExternalTree(Replacement());
        } else {
            tree().DisableTree();
        }
    }
};

RG_REGISTER_TASK(Saboteur, "Saboteur") {
    t.Field("when", &Saboteur::when);
    t.Field("swap", &Saboteur::swap);
}

// quietSteps is on for each task made here, which keeps the expected journals down to start, tick
// and end.
Json P(const std::string& label, int ticks = 0, bool fail = false) {
    return {{"task", "Probe"},
            {"fields", {{"label", label}, {"ticks", ticks}, {"fail", fail}, {"quietSteps", true}}}};
}
Json Composite(const std::string& type, std::vector<Json> children) {
    return {{"type", type}, {"children", children}};
}

class BehaviorTreeTest : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartJournal(engine());
    }

    // Nothing is ticked here: the root starts with the next frame, which is why the expected
    // journals begin at 1. repeat is off by default so that a finished tree stays finished and
    // adds no second run.
    BehaviorTree& MakeTree(const Json& root, bool repeat = false) {
        GameObject& unit = engine().CreateObject("Unit");
        auto& tree = unit.AddComponent<BehaviorTree>();
        tree.SetRepeat(repeat);
        tree.SetTree(BehaviorTreeAsset::Parse({{"root", root}}, "BehaviorTree/Test"));
        return tree;
    }

    // Every start is followed by exactly one end before the next start of the same label.
    static void ExpectRunsPaired(const std::vector<std::string>& journal) {
        // Counts the open runs of each label, which should move between 0 and 1 only. It needs
        // labels that are unique within the tree, since two tasks sharing one would look like a
        // double start.
        std::map<std::string, int> open;
        for (const std::string& line : journal) {
            size_t hook = line.rfind(':');
            std::string label = line.substr(0, hook);
            // "2:b:end" has lost its hook by now and is "2:b"; this leaves "b". In a label without
            // a frame number find gives npos, and npos + 1 wraps to 0, which keeps the whole text.
            label = label.substr(label.find(':') + 1);
            std::string what = line.substr(hook + 1);
            if (what == "start") {
                // The count is compared before it is raised, so 0 means that no earlier run of
                // this label is still open.
                EXPECT_EQ(open[label]++, 0) << "second start without an end: " << line;
            } else if (what == "end") {
                EXPECT_EQ(open[label]--, 1) << "end without a start: " << line;
            } else {
                EXPECT_EQ(open[label], 1) << "hook outside a run: " << line;
            }
        }
        // Whatever still runs counts as an error here, so a caller must let the tree finish, or
        // stop it, before calling.
        for (const auto& [label, n] : open) {
            EXPECT_EQ(n, 0) << label << " never ended";
        }
    }
};

struct OrderCase {
    const char* name;
    Json root;
    int frames;
    std::vector<std::string> expected;
};

TEST_F(BehaviorTreeTest, CompositesRunTheirTasksInOrder) {
    // A row whose tree finishes runs at least one frame more than its last line needs, so a stray
    // restart or a late tick would show. In the Parallel rows the child that decides the result
    // ends first and the others are ended after it. In the last row Wait begins on frame 1 and
    // lasts three frames, which lets a start on frame 4.
    const OrderCase cases[] = {
        {"SequenceGoesOnAfterSuccessInTheSameTick",
         Composite("Sequence", {P("a"), P("b", 1)}),
         3,
         {"1:a:start", "1:a:tick", "1:a:end", "1:b:start", "1:b:tick", "2:b:tick", "2:b:end"}},
        {"SequenceStopsAtFailure",
         Composite("Sequence", {P("a", 0, true), P("b")}),
         2,
         {"1:a:start", "1:a:tick", "1:a:end"}},
        {"SelectorStopsAtFirstSuccess",
         Composite("Selector", {P("a", 0, true), P("b", 1), P("c")}),
         3,
         {"1:a:start", "1:a:tick", "1:a:end", "1:b:start", "1:b:tick", "2:b:tick", "2:b:end"}},
        {"ParallelAllTicksEveryChildAndWaitsForAll",
         Composite("Parallel", {P("a", 1), P("b")}),
         3,
         {"1:a:start", "1:a:tick", "1:b:start", "1:b:tick", "1:b:end", "2:a:tick", "2:a:end"}},
        {"ParallelAllFailureEndsTheOthers",
         Composite("Parallel", {P("a", 5), P("b", 1, true)}),
         4,
         {"1:a:start", "1:a:tick", "1:b:start", "1:b:tick", "2:a:tick", "2:b:tick", "2:b:end",
          "2:a:end"}},
        {"ParallelAnySuccessEndsTheOthers",
         {{"type", "Parallel"}, {"policy", "any"}, {"children", {P("a", 5), P("b")}}},
         3,
         {"1:a:start", "1:a:tick", "1:b:start", "1:b:tick", "1:b:end", "1:a:end"}},
        {"RepeaterRunsItsChildCountTimesOncePerFrame",
         {{"type", "Repeater"}, {"count", 2}, {"child", P("a")}},
         4,
         {"1:a:start", "1:a:tick", "1:a:end", "2:a:start", "2:a:tick", "2:a:end"}},
        {"RepeaterForeverNeverStops",
         {{"type", "Repeater"}, {"forever", true}, {"child", P("a", 0, true)}},
         3,
         {"1:a:start", "1:a:tick", "1:a:end", "2:a:start", "2:a:tick", "2:a:end", "3:a:start",
          "3:a:tick", "3:a:end"}},
        {"InverterTurnsSuccessIntoFailure",
         Composite("Selector", {{{"type", "Inverter"}, {"child", P("a")}}, P("b")}),
         2,
         {"1:a:start", "1:a:tick", "1:a:end", "1:b:start", "1:b:tick", "1:b:end"}},
        {"WaitHoldsTheSequenceForItsSecondsOfScaledTime",
         Composite("Sequence", {{{"type", "Wait"}, {"seconds", 0.05}}, P("a")}),
         6,
         {"4:a:start", "4:a:tick", "4:a:end"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartJournal(engine());
        BehaviorTree& tree = MakeTree(c.root);
        Frames(c.frames);
        EXPECT_EQ(Journal(), c.expected);
        // Checked before the object is destroyed, so the ends must have come from the tree itself.
        ExpectRunsPaired(Journal());
        // Removed at once so that no tree of this row, such as the endless Repeater, can write
        // into the journal of the next.
        engine().DestroyImmediate(tree.gameObject());
    }
}

TEST_F(BehaviorTreeTest, RepeatingTreeStartsOverAndKeepsTaskFields) {
    BehaviorTree& tree = MakeTree(P("a", 1), /*repeat=*/true);
    // Six frames at two ticks a run make exactly three runs.
    Frames(6);
    // Two ticks a run, a new run on the frame after one ends.
    EXPECT_EQ(tree.FindTask<Probe>()->runs, 3);
    EXPECT_TRUE(tree.treeEnabled());

    BehaviorTree& once = MakeTree(P("b"), /*repeat=*/false);
    Frames(3);
    EXPECT_EQ(once.FindTask<Probe>()->runs, 1);
    // A tree that does not repeat switches itself off after its run, so the other two frames start
    // nothing.
    EXPECT_FALSE(once.treeEnabled());
}

struct StopCase {
    const char* name;
    void (*stop)(Engine&, BehaviorTree&);
    bool restartable;  // EnableTree brings it back
    bool deferred;     // takes effect at the end of the next frame
};

TEST_F(BehaviorTreeTest, StoppingMidRunEndsRunningTasksOnce) {
    const StopCase cases[] = {
        {"DisableTree", [](Engine&, BehaviorTree& t) { t.DisableTree(); }, true, false},
        {"DisableComponent", [](Engine&, BehaviorTree& t) { t.SetEnabled(false); }, false, false},
        {"DeactivateObject", [](Engine&, BehaviorTree& t) { t.gameObject().SetActive(false); },
         false, false},
        {"DestroyObject", [](Engine& e, BehaviorTree& t) { e.Destroy(t.gameObject()); }, false,
         true},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartJournal(engine());
        // One task sits directly under the root and the other inside a nested Sequence, so
        // stopping has to reach running tasks at both depths.
        BehaviorTree& tree =
            MakeTree(Composite("Parallel", {P("a", 100), Composite("Sequence", {P("b", 100)})}));
        Frames(2);
        c.stop(engine(), tree);
        // After an immediate stop this frame must add nothing. After Destroy the object still gets
        // its ticks for frame 3 and is ended when that frame closes.
        Frames(1);
        std::vector<std::string> expected = {"1:a:start", "1:a:tick", "1:b:start",
                                             "1:b:tick",  "2:a:tick", "2:b:tick"};
        if (c.deferred) {
            expected.insert(expected.end(), {"3:a:tick", "3:b:tick", "3:a:end", "3:b:end"});
        } else {
            expected.insert(expected.end(), {"2:a:end", "2:b:end"});
        }
        EXPECT_EQ(Journal(), expected);
        ExpectRunsPaired(Journal());
        // Just the restartable row touches the tree again. In the DestroyObject row the reference
        // is dead by now.
        if (c.restartable) {
            tree.EnableTree();
            Frames(1);
            // The first line after the expected ones belongs to the new run. Three frames have
            // passed, so it starts on frame 4.
            EXPECT_EQ(Journal().at(expected.size()), "4:a:start") << "a new run from the root";
            // Ends the new run first, because the pairing check reports tasks that are still open.
            tree.DisableTree();
            ExpectRunsPaired(Journal());
        }
    }
}

TEST_F(BehaviorTreeTest, StartWhenEnabledDecidesWhetherEnablingRunsTheTree) {
    for (bool startWhenEnabled : {true, false}) {
        SCOPED_TRACE(startWhenEnabled);
        StartJournal(engine());
        GameObject& unit = engine().CreateObject("Unit");
        auto& tree = unit.AddComponent<BehaviorTree>();
        // Disabled before the tree is set, so the later SetEnabled(true) is the moment at which
        // startWhenEnabled decides.
        tree.SetEnabled(false);
        tree.SetStartWhenEnabled(startWhenEnabled);
        tree.SetTree(BehaviorTreeAsset::Parse({{"root", P("a", 100)}}, "t"));
        Frames(1);
        EXPECT_TRUE(Journal().empty());
        tree.SetEnabled(true);
        Frames(1);
        EXPECT_EQ(!Journal().empty(), startWhenEnabled);
        // With the flag off this is what starts the tree. With it on the tree already runs, and
        // the pairing check below shows that the extra call opens no second run.
        tree.EnableTree();
        Frames(1);
        EXPECT_FALSE(Journal().empty());
        // Destroying the object ends the task that is still running, which the pairing check
        // relies on.
        engine().DestroyImmediate(unit);
        ExpectRunsPaired(Journal());
    }
}

TEST_F(BehaviorTreeTest, ExternalTreeReplacesTheRunningOne) {
    BehaviorTree& tree = MakeTree(Composite("Sequence", {P("old", 100)}));
    Frames(2);
    tree.SetExternalTree(BehaviorTreeAsset::Parse({{"root", P("new", 100)}}, "BehaviorTree/B"));
    // The old task is ended within the call itself, still on frame 2, while the new root waits for
    // frame 3.
    EXPECT_EQ(Journal().back(), "2:old:end");
    Frames(2);
    const std::vector<std::string> tail(Journal().end() - 3, Journal().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"3:new:start", "3:new:tick", "4:new:tick"}));
    EXPECT_EQ(tree.instance()->asset().source(), "BehaviorTree/B");
    tree.DisableTree();
    ExpectRunsPaired(Journal());
}

TEST_F(BehaviorTreeTest, TaskMayStopOrReplaceItsOwnTreeFromAHook) {
    // Has to be in place before the swap row runs, as Strike reads it from inside the hook.
    Saboteur::Replacement() = BehaviorTreeAsset::Parse({{"root", P("next", 100)}}, "t2");
    struct Case {
        const char* when;
        bool swap;
        std::vector<std::string> expected;
    };
    // A strike in OnStart leaves no saboteur:tick, so the tree drops the task before its first
    // tick. In every row a ends before the saboteur, and a swapped-in tree begins on the next
    // frame rather than within the one that replaced it.
    const Case cases[] = {
        {"start", false, {"1:a:start", "1:a:tick", "saboteur:start", "1:a:end", "saboteur:end"}},
        {"tick",
         false,
         {"1:a:start", "1:a:tick", "saboteur:start", "saboteur:tick", "1:a:end", "saboteur:end"}},
        {"tick",
         true,
         {"1:a:start", "1:a:tick", "saboteur:start", "saboteur:tick", "1:a:end", "saboteur:end",
          "2:next:start", "2:next:tick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.when) + (c.swap ? " swap" : " disable"));
        StartJournal(engine());
        Json saboteur = {{"task", "Saboteur"}, {"fields", {{"when", c.when}, {"swap", c.swap}}}};
        // The Parallel starts a first, so a second task is already running at the strike and has
        // to be ended along with the saboteur.
        BehaviorTree& tree = MakeTree(Composite("Parallel", {P("a", 100), saboteur}));
        Frames(2);
        EXPECT_EQ(Journal(), c.expected);
        engine().DestroyImmediate(tree.gameObject());
    }
}

TEST_F(BehaviorTreeTest, PhysicsAndAfterFrameHooksRunOnlyWhileTheirTaskRuns) {
    engine().SetStepLength(1.0 / 60.0);
    GameObject& unit = engine().CreateObject("Unit");
    auto& tree = unit.AddComponent<BehaviorTree>();
    tree.SetRepeat(false);
    // Written out instead of using P, because quietSteps must stay off for the physics and after
    // hooks to reach the journal. The Wait in front gives a few frames in which the task exists
    // but does not run.
    Json probe = {{"task", "Probe"}, {"fields", {{"label", "a"}, {"ticks", 3}}}};
    tree.SetTree(BehaviorTreeAsset::Parse(
        {{"root", Composite("Sequence", {{{"type", "Wait"}, {"seconds", 0.05}}, probe})}}, "t"));
    Frames(12);
    int physics = 0, after = 0;
    for (const std::string& line : Journal()) {
        // The comparison yields 0 or 1, so this counts the matching lines. How many there are is
        // left open; the test needs at least one of each kind to prove anything.
        physics += line.ends_with(":physics");
        after += line.ends_with(":after");
    }
    EXPECT_GT(physics, 0);
    EXPECT_GT(after, 0);
    ExpectRunsPaired(Journal());  // no hook outside start..end
}

struct ErrorCase {
    const char* name;
    Json file;
    // Every one of these parts must occur in the message, in whatever order.
    std::vector<std::string> inMessage;
};

TEST_F(BehaviorTreeTest, BrokenTreeAssetsAreContentErrorsNamingFileAndPosition) {
    // Positions are JSON paths counted from 0, so /root/children/1 is the second child. Rows that
    // expect a field name check that the message tells which key to correct.
    const ErrorCase cases[] = {
        {"UnknownTaskType",
         {{"root", Composite("Sequence", {P("a"), {{"task", "Nope"}}})}},
         {"BehaviorTree/Bad", "/root/children/1", "unknown task type 'Nope'"}},
        {"UnknownNodeType",
         {{"root", {{"type", "Loop"}, {"children", {P("a")}}}}},
         {"/root", "unknown node type 'Loop'"}},
        {"FieldOfWrongKind",
         {{"root", {{"task", "Probe"}, {"fields", {{"ticks", "many"}}}}}},
         {"/root/fields/ticks", "field 'ticks'", "whole number"}},
        {"UnknownField",
         {{"root", {{"task", "Probe"}, {"fields", {{"tick", 1}}}}}},
         {"has no field 'tick'"}},
        {"RepeaterWithoutCount",
         {{"root", {{"type", "Repeater"}, {"child", P("a")}}}},
         {"field 'count'"}},
        {"RepeaterWithZeroCount",
         {{"root", {{"type", "Repeater"}, {"count", 0}, {"child", P("a")}}}},
         {"at least 1"}},
        {"NegativeWait", {{"root", {{"type", "Wait"}, {"seconds", -1}}}}, {"field 'seconds'"}},
        {"EmptySequence", {{"root", Composite("Sequence", {})}}, {"field 'children'"}},
        {"TypoInNode",
         {{"root", {{"type", "Inverter"}, {"chlid", P("a")}}}},
         {"field 'chlid'", "unknown field"}},
        {"NoRoot", {{"nodes", Json::array()}}, {"field 'root'"}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            BehaviorTreeAsset::Parse(c.file, "BehaviorTree/Bad");
            ADD_FAILURE() << "parsed";
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            // The prefix is the source name given to Parse, so it also holds for trees that never
            // came from a file.
            EXPECT_TRUE(message.starts_with("BehaviorTree/Bad: ")) << message;
            EXPECT_NE(dynamic_cast<const ContentError*>(&e), nullptr);
            for (const std::string& part : c.inMessage) {
                EXPECT_NE(message.find(part), std::string::npos) << message;
            }
        }
    }
}

TEST_F(BehaviorTreeTest, TreeFileErrorNamesLineAndColumn) {
    const std::string text =
        "{\n  \"root\": { \"type\": \"Sequence\", \"children\": [\n"
        "    { \"task\": \"Probe\" },\n    { \"task\": \"Missing\" }\n  ] }\n}\n";
    try {
        BehaviorTreeAsset::Parse(JsonDocument::Parse(text, "BehaviorTree/CloseEnemy.json"));
        ADD_FAILURE() << "parsed";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "BehaviorTree/CloseEnemy.json");
        EXPECT_EQ(e.pos().line, 4);
        EXPECT_EQ(e.field(), "task");
        EXPECT_NE(e.detail().find("unknown task type 'Missing'"), std::string::npos) << e.what();
    }
}

class TreeContentTest : public test::ContentTest {
  protected:
    // Soldier and FriendWin run for 100 ticks, so neither ends by itself during a test. Broken is
    // well-formed JSON with an unknown task type, which makes it fail when the tree is built and
    // not when the text is read.
    void SetUp() override {
        ContentTest::SetUp();
        StartJournal(engine());
        Write("BehaviorTree/Soldier.json", R"({"kind": "tree", "root":
            {"task": "Probe", "fields": {"label": "soldier", "ticks": 100, "quietSteps": true}}})");
        Write("BehaviorTree/FriendWin.json", R"({"kind": "tree", "root":
            {"task": "Probe", "fields": {"label": "win", "ticks": 100, "quietSteps": true}}})");
        Write("BehaviorTree/Broken.json", R"({"kind": "tree", "root": {"task": "Nope"}})");
        Write("AI/Soldier.json", R"({"kind": "template", "name": "Soldier", "components": [
            {"type": "BehaviorTree", "fields": {"tree": "BehaviorTree/Soldier",
                                                 "startWhenEnabled": false}}]})");
    }
};

TEST_F(TreeContentTest, TemplateTreeLoadsByPathAndWaitsToBeEnabled) {
    GameObject& soldier = Instantiate(*resources().LoadTemplate("AI/Soldier"));
    auto* tree = soldier.GetComponent<BehaviorTree>();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->instance(), nullptr);
    // A tree loaded by path reports its file name with the extension, although the template names
    // it without.
    EXPECT_EQ(tree->instance()->asset().source(), "BehaviorTree/Soldier.json");
    Frames(2);
    EXPECT_TRUE(Journal().empty()) << "startWhenEnabled is off";
    tree->EnableTree();
    Frames(1);
    // The two silent frames count as well, so the first start falls on frame 3.
    EXPECT_EQ(Journal().front(), "3:soldier:start");

    EXPECT_TRUE(tree->SetExternalTree("BehaviorTree/FriendWin"));
    Frames(1);
    // The replacement needs no second EnableTree: it starts and ticks on the very next frame.
    EXPECT_EQ(Journal().back(), "4:win:tick");
}

TEST_F(TreeContentTest, ExternalTreeThatFailsToLoadKeepsTheRunningTree) {
    GameObject& soldier = Instantiate(*resources().LoadTemplate("AI/Soldier"));
    auto* tree = soldier.GetComponent<BehaviorTree>();
    tree->EnableTree();
    Frames(1);
    // Three ways to fail: no such file, a file that is no valid tree, and a path that climbs out
    // with "..".
    for (const char* path : {"BehaviorTree/Missing", "BehaviorTree/Broken", "../Outside"}) {
        SCOPED_TRACE(path);
        const int errors = log::WarningCount();
        EXPECT_FALSE(tree->SetExternalTree(path));
        // Each failed call logs one warning and returns false instead of throwing, so a running
        // game goes on.
        EXPECT_EQ(log::WarningCount(), errors + 1);
        EXPECT_EQ(tree->instance()->asset().source(), "BehaviorTree/Soldier.json");
    }
    // The failed calls took no frames, so the soldier's next tick is on frame 2.
    Frames(1);
    EXPECT_EQ(Journal().back(), "2:soldier:tick") << "the old tree runs on, never ended";
}

}  // namespace
}  // namespace rg
