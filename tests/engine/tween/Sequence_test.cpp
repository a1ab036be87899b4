#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tween.h"
#include "engine/tween/WaitTween.h"

namespace rg {
namespace {

using SequenceTest = test::TweenTest;

// The travel from one fighting node to the next: a 2 s real-time slow-motion value tween, then a
// 0.3 s turn towards the node joined by a move of d x 0.0625 s, then a 0.3 s turn to the node's
// facing joined with a delay of the move's duration. The node is 8 units away, so the move takes
// 0.5 s.
class TravelTimeline : public SequenceTest {
  protected:
    void SetUp() override {
        SequenceTest::SetUp();
        rig_ = &engine().CreateObject("Rig").transform();
        const Vec3 node(8, 0, 0);
        const float d = glm::length(node - rig_->position());
        const double move = d * 0.0625;
        const Curve slowMotion =
            Curve::FromJson(nlohmann::json::parse("[[0, 0, 0, 0], [1, 1, 0, 0]]"));
        Engine& e = engine();
        sequence_ =
            Sequence::Create(e)
                .Append(Tween::Value(e, 1.0f, 0.1f, 2.0, [&e](float s) { e.SetTimeScale(s); })
                            .SetEase(slowMotion))
                .Append(Tween::Rotate(e, *rig_, look_, 0.3))
                .Join(Tween::Move(e, *rig_, node, move))
                .Join(Tween::Rotate(e, *rig_, facing_, 0.3).SetDelay(move))
                .SetClock(TimeKind::Real);
    }
    float DegreesFrom(const Quat& q) const { return test::Degrees(rig_->rotation(), q); }

    Transform* rig_ = nullptr;
    const Quat look_ = QuatFromEuler({0, 90, 0});     // towards +x
    const Quat facing_ = QuatFromEuler({0, 135, 0});  // the node's own facing
    Sequence sequence_;
};

TEST_F(TravelTimeline, ItemsStartAndEndOnTheTimeline) {
    Run(1.0);  // slow motion half way along its curve; the rig stands still
    EXPECT_NEAR(engine().timeScale(), 0.55, 1e-3);
    EXPECT_EQ(rig_->position(), Vec3(0));
    EXPECT_LT(DegreesFrom(Quat(1, 0, 0, 0)), 1e-3f);

    Run(1.0);  // t = 2.0: slow motion done and kept; turn and move begin
    EXPECT_NEAR(engine().timeScale(), 0.1, 1e-4);
    EXPECT_LT(rig_->position().x, 1e-3f);

    Run(0.15);  // t = 2.15: turning and moving
    EXPECT_GT(rig_->position().x, 1.0f);
    EXPECT_GT(DegreesFrom(Quat(1, 0, 0, 0)), 10.0f);
    EXPECT_GT(DegreesFrom(look_), 10.0f);

    Run(0.15);  // t = 2.3: the first turn is done, the move is not
    EXPECT_LT(DegreesFrom(look_), 0.01f);
    EXPECT_LT(rig_->position().x, 7.9f);

    Run(0.2);  // t = 2.5: arrived; the last turn starts from where the first one ended
    EXPECT_NEAR(rig_->position().x, 8.0f, 1e-4f);
    EXPECT_LT(DegreesFrom(look_), 0.01f);
    Run(0.01);
    EXPECT_LT(DegreesFrom(look_), 5.0f);

    Run(0.14);  // t = 2.65: turning to the node's facing
    EXPECT_GT(DegreesFrom(look_), 5.0f);
    EXPECT_GT(DegreesFrom(facing_), 5.0f);
    EXPECT_TRUE(sequence_.IsPlaying());

    Run(0.15);  // t = 2.8: done
    EXPECT_LT(DegreesFrom(facing_), 0.01f);
    EXPECT_TRUE(sequence_.IsComplete());
    EXPECT_NEAR(engine().timeScale(), 0.1, 1e-4);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TravelTimeline, KillWithoutCompletingLeavesTheRigWhereItIs) {
    Run(2.2);
    sequence_.Kill();
    const Vec3 stopped = rig_->position();
    Run(1.0);
    EXPECT_EQ(rig_->position(), stopped);
    EXPECT_GT(stopped.x, 0.5f);
    EXPECT_LT(stopped.x, 7.5f);
    EXPECT_FALSE(sequence_.IsPlaying());
    EXPECT_FALSE(sequence_.IsComplete());
}

struct Event {
    std::string what;
    double at;  // scaled seconds
};

// A window's pop-in: title, a pause, the panel, a count-up started by a callback, a pause and a
// button, with a callback inserted in the first pause and a badge in the second.
TEST_F(SequenceTest, AppendIntervalCallbackAndInsertRunInOrderAtTheirTimes) {
    std::vector<Event> log;
    Engine& e = engine();
    auto note = [&](std::string what) { log.push_back({std::move(what), e.time().time}); };
    auto piece = [&](const std::string& name) {
        auto started = std::make_shared<bool>(false);
        return Tween::Value(e, 0.0f, 1.0f, 0.3,
                            [=](float) {
                                if (!*started) {
                                    *started = true;
                                    note(name + " starts");
                                }
                            })
            .OnComplete([=] { note(name + " ends"); });
    };
    Sequence::Create(e)
        .Append(piece("title"))
        .AppendInterval(1)
        .Append(piece("panel"))
        .AppendCallback([&] { note("count"); })
        .AppendInterval(1)
        .Append(piece("button"))
        .InsertCallback(0.5, [&] { note("inserted"); })
        .Insert(2.0, piece("badge"))
        .OnComplete([&] { note("sequence ends"); });
    Run(3.0);

    const std::vector<Event> expected = {
        {"title starts", 0.0},  {"title ends", 0.3},  {"inserted", 0.5},      {"panel starts", 1.3},
        {"panel ends", 1.6},    {"count", 1.6},       {"badge starts", 2.0},  {"badge ends", 2.3},
        {"button starts", 2.6}, {"button ends", 2.9}, {"sequence ends", 2.9},
    };
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log[i].what, expected[i].what);
        // Each event lands in the frame that reaches its time (frames of 10 ms, the first ending
        // at 0.01).
        EXPECT_NEAR(log[i].at, std::max(expected[i].at, 0.01), 0.0101) << log[i].what;
    }
}

TEST_F(SequenceTest, KillWithOrWithoutCompletingTheRest) {
    struct Case {
        bool complete;
        float first;
        float second;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, 0.75f, -1.0f, {}},
        {true, 1.0f, 1.0f, {"first", "second", "callback", "sequence"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        float first = -1;
        float second = -1;
        std::vector<std::string> events;
        Engine& e = engine();
        const Sequence s =
            Sequence::Create(e)
                .Append(
                    Tween::Value(e, 0.0f, 1.0f, 1.0, [&](float v) { first = v; }).OnComplete([&] {
                        events.push_back("first");
                    }))
                .Append(
                    Tween::Value(e, 0.0f, 1.0f, 1.0, [&](float v) { second = v; }).OnComplete([&] {
                        events.push_back("second");
                    }))
                .AppendCallback([&] { events.push_back("callback"); })
                .OnComplete([&] { events.push_back("sequence"); });
        Run(0.5);
        s.Kill(c.complete);
        Run(2.5);
        EXPECT_NEAR(first, c.first, 1e-4f);
        EXPECT_NEAR(second, c.second, 1e-4f);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(s.IsComplete(), c.complete);
    }
}

TEST_F(SequenceTest, SequenceEaseShapesTheWholeTimelineAndItsClockRulesItsItems) {
    Engine& e = engine();
    float first = 0;
    float second = 0;
    // The items ask for real time; inside the sequence its scaled clock is the one that counts.
    Sequence::Create(e)
        .Append(Tween::Value(e, 0.0f, 1.0f, 1.0, [&](float v) { first = v; })
                    .SetEase(Ease::Linear)
                    .SetClock(TimeKind::Real))
        .Append(Tween::Value(e, 0.0f, 1.0f, 1.0, [&](float v) { second = v; })
                    .SetEase(Ease::Linear)
                    .SetClock(TimeKind::Real))
        .SetEase(Ease::InQuad);
    e.SetTimeScale(0);
    Run(0.5);
    EXPECT_EQ(first, 0.0f);
    e.SetTimeScale(1);
    Run(1.0);  // p = 0.5 -> timeline at 0.25 x 2 s
    EXPECT_NEAR(first, 0.5f, 1e-3f);
    EXPECT_EQ(second, 0.0f);
    Run(0.5);  // p = 0.75 -> timeline at 1.125 s
    EXPECT_EQ(first, 1.0f);
    EXPECT_NEAR(second, 0.125f, 1e-3f);
}

TEST_F(SequenceTest, NestedSequenceIsDrivenByItsParent) {
    Engine& e = engine();
    float value = 0;
    const Sequence inner = Sequence::Create(e).AppendInterval(0.5).Append(
        Tween::Value(e, 0.0f, 1.0f, 0.5, [&](float v) { value = v; }).SetEase(Ease::Linear));
    const Sequence outer = Sequence::Create(e).AppendInterval(1).Append(inner);
    Run(1.5);
    EXPECT_EQ(value, 0.0f);
    Run(0.25);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    Run(0.25);
    EXPECT_TRUE(outer.IsComplete());
    EXPECT_TRUE(inner.IsComplete());
    EXPECT_EQ(value, 1.0f);
}

TEST_F(SequenceTest, ItemDestroyedWithItsObjectIsSkippedAndTheRestPlays) {
    Engine& e = engine();
    GameObject& coin = e.CreateObject("Coin");
    bool done = false;
    const Sequence s = Sequence::Create(e)
                           .Append(Tween::Move(e, coin.transform(), {1, 0, 0}, 0.5))
                           .AppendCallback([&] { done = true; });
    Run(0.2);
    e.Destroy(coin);
    Run(0.5);
    EXPECT_TRUE(done);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, RejectsMisuse) {
    Engine& e = engine();
    const Tween t = Tween::Value(e, 0.0f, 1.0f, 1.0, [](float) {});
    const Sequence a = Sequence::Create(e).Append(t);
    EXPECT_THROW(Sequence::Create(e).Append(t), std::invalid_argument);  // already in `a`
    EXPECT_THROW(a.Append(a), std::invalid_argument);
    EXPECT_THROW(a.Append(Tween()), std::invalid_argument);
    const Tween early = Tween::Value(e, 0.0f, 1.0f, 1.0, [](float) {});
    Run(0.1);
    EXPECT_THROW(a.Append(Tween::Value(e, 0.0f, 1.0f, 1.0, [](float) {})), std::logic_error);
    EXPECT_THROW(Sequence::Create(e).Append(early), std::logic_error);  // already playing
    EXPECT_THROW(Sequence().Append(t), std::logic_error);
}

}  // namespace
}  // namespace rg

namespace rg {
namespace {

// A routine that travels with a sequence and then stands at the node.
class Traveller : public Component {
  public:
    Routine Travel(Sequence sequence) {
        co_await WaitTween(sequence);
        arrivedAt = Engine::Current().time().time;
    }
    double arrivedAt = -1;
};

TEST_F(SequenceTest, RoutineWaitsForTheSequenceToEnd) {
    Engine& e = engine();
    GameObject& rig = e.CreateObject("Rig");
    auto& traveller = rig.AddComponent<Traveller>();
    const Sequence s = Sequence::Create(e).Append(Tween::Move(e, rig.transform(), {4, 0, 0}, 0.25));
    traveller.StartRoutine(traveller.Travel(s));
    Run(0.25);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_LT(traveller.arrivedAt, 0);  // routines resume before tweens advance in a frame
    Run(0.01);
    EXPECT_NEAR(traveller.arrivedAt, 0.26, 1e-6);

    // A killed sequence ends the wait as well.
    const Sequence stopped = Sequence::Create(e).AppendInterval(5);
    traveller.StartRoutine(traveller.Travel(stopped));
    Run(0.1);
    stopped.Kill();
    Run(0.01);
    EXPECT_NEAR(traveller.arrivedAt, 0.37, 1e-6);
}

}  // namespace
}  // namespace rg
