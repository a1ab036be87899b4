// The crosshair's hit marker as the units' damage drives it: which hit shows, that the
// strongest hit of a frame wins, and that it fades on real time.
#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "game/ai/AIBase.h"
#include "game/ai_support/AIFixture.h"
#include "game/ui/CrosshairHitMarker.h"

namespace rg::test {
namespace {

using game::AIBase;
using game::AICamp;
using game::HurtType;
using game::UI::CrosshairHitMarker;
using game::UI::HitKind;

// The fixture puts the marker on an object with two child images, a cross and a ring, and runs one
// frame so that its components have started before a test reports a hit.
class HitMarkerTest : public AITest {
  protected:
    void SetUp() override {
        AITest::SetUp();
        GameObject& o = engine().CreateObject("HitMarker");
        marker_ = &o.AddComponent<CrosshairHitMarker>();
        marker_->cross =
            Ref<Image>(&engine().CreateObject("Cross", &o.transform()).AddComponent<Image>());
        marker_->ring =
            Ref<Image>(&engine().CreateObject("Ring", &o.transform()).AddComponent<Image>());
        Frames(1);
    }
    // Converts to whole frames at 60 a second, rounded to the nearest: 0.05 s gives 3.5, cut to 3
    // frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Hangs a new collider below the unit. Its name is all that separates a head hit from a body
    // hit in these tests.
    Collider* Part(AIBase& unit, const char* name) {
        return &engine().CreateObject(name, &unit.transform()).AddComponent<SphereCollider>();
    }
    CrosshairHitMarker* marker_ = nullptr;
};

TEST_F(HitMarkerTest, EachHitOnAnEnemyShowsItsOwnMark) {
    struct Case {
        const char* part;
        float damage;
        AICamp camp;
        HitKind shown;
    };
    const Case cases[] = {
        {"body", 1, AICamp::Enemy, HitKind::Body},  {"head", 1, AICamp::Enemy, HitKind::Head},
        {"body", 10, AICamp::Enemy, HitKind::Kill}, {"head", 10, AICamp::Enemy, HitKind::HeadKill},
        {"head", 1, AICamp::Friend, HitKind::None},  // a friend hit shows nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + std::to_string(c.damage));
        AIBase& unit = Unit<AIBase>(c.camp);
        // With 5 hit points a damage of 1 leaves the unit alive and a damage of 10 kills it.
        unit.hp = 5;
        unit.Hurt(c.damage, Part(unit, c.part), Vec3(0), HurtType::Bullet);
        Frames(1);
        EXPECT_EQ(marker_->shownKind(), c.shown);
        if (c.shown != HitKind::None) {
            EXPECT_GT(marker_->cross->color.a, 0.5f);
        }
        // The ring belongs to the two killing marks; a plain body or head hit must leave it
        // invisible.
        EXPECT_EQ(marker_->ring->color.a > 0,
                  c.shown == HitKind::Kill || c.shown == HitKind::HeadKill);
        // Waits three frames beyond the mark's own time. This also clears the marker for the next
        // case, since a stronger mark still on show would hide a weaker one.
        Seconds(CrosshairHitMarker::SecondsOf(c.shown) + 0.05);
        EXPECT_EQ(marker_->shownKind(), HitKind::None);
        EXPECT_EQ(marker_->cross->color.a, 0.0f) << "faded out";
    }
}

TEST_F(HitMarkerTest, TheStrongestHitOfAFrameShowsAndAWeakerOneNeverCutsItShort) {
    CrosshairHitMarker::ReportHit(HitKind::Body);
    CrosshairHitMarker::ReportHit(HitKind::Kill);
    CrosshairHitMarker::ReportHit(HitKind::Head);
    Frames(1);
    EXPECT_EQ(marker_->shownKind(), HitKind::Kill);
    // A weaker hit that arrives while the kill's mark is up is dropped, not queued.
    CrosshairHitMarker::ReportHit(HitKind::Body);
    Frames(1);
    EXPECT_EQ(marker_->shownKind(), HitKind::Kill);
    Seconds(CrosshairHitMarker::SecondsOf(HitKind::Kill));
    CrosshairHitMarker::ReportHit(HitKind::Body);  // after the kill's mark has gone
    Frames(1);
    EXPECT_EQ(marker_->shownKind(), HitKind::Body);
}

}  // namespace
}  // namespace rg::test
