// The crosshair's hit mark: each kind shows its own look, the strongest hit of a frame wins, a
// weaker one never cuts a stronger short, and the mark fades on real time.
#include "game/ui/CrosshairHitMarker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace rg::test {
namespace {

using game::HitKind;
using game::UI::CrosshairHitMarker;

// Builds a marker with its two images as child objects. Hits are reported through a static call
// that names no marker, and they show up at the next frame.
class CrosshairHitMarkerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& o = engine().CreateObject("HitMarker");
        marker_ = &o.AddComponent<CrosshairHitMarker>();
        marker_->cross =
            Ref<Image>(&engine().CreateObject("Cross", &o.transform()).AddComponent<Image>());
        marker_->ring =
            Ref<Image>(&engine().CreateObject("Ring", &o.transform()).AddComponent<Image>());
        // Both images are linked before the first frame, so the component has them when it is
        // first updated.
        Frames(1);
    }
    // Adding 0.5 rounds to the nearest frame at 60 a second, so a product such as 17.99 still
    // gives 18 frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    CrosshairHitMarker* marker_ = nullptr;
};

TEST_F(CrosshairHitMarkerTest, EachKindShowsItsOwnMarkAndFadesOut) {
    struct Case {
        HitKind kind;
        bool ring;
    };
    const Case cases[] = {{HitKind::Body, false},
                          {HitKind::Head, false},
                          {HitKind::Kill, true},
                          {HitKind::HeadKill, true}};
    std::vector<std::tuple<Color, Color, float>> looks;  // cross, ring, size
    for (const Case& c : cases) {
        SCOPED_TRACE(game::HitKindName(c.kind));
        CrosshairHitMarker::ReportHit(c.kind);
        Frames(1);
        EXPECT_EQ(marker_->shownKind(), c.kind);
        EXPECT_GT(marker_->cross->color.a, 0.5f);
        EXPECT_EQ(marker_->ring->color.a > 0, c.ring);
        // The look is taken one frame after the report for every kind, so equal fading cannot hide
        // a difference. Body and Head show no ring, which leaves the cross to tell them apart.
        const auto look = std::make_tuple(marker_->cross->color, marker_->ring->color,
                                          marker_->cross->transform().localScale().x);
        EXPECT_EQ(std::count(looks.begin(), looks.end(), look), 0) << "each kind looks its own way";
        looks.push_back(look);
        // The extra 0.05 seconds are three frames, which carry the test past the end of the mark.
        Seconds(CrosshairHitMarker::SecondsOf(c.kind) + 0.05);
        EXPECT_EQ(marker_->shownKind(), HitKind::None);
        EXPECT_EQ(marker_->cross->color.a, 0.0f) << "faded out";
    }
}

TEST_F(CrosshairHitMarkerTest, TheStrongestHitOfAFrameShowsAndAWeakerOneNeverCutsItShort) {
    // The strongest report is neither first nor last, so keeping the first or the latest hit would
    // both fail.
    CrosshairHitMarker::ReportHit(HitKind::Body);
    CrosshairHitMarker::ReportHit(HitKind::Kill);
    CrosshairHitMarker::ReportHit(HitKind::Head);
    Frames(1);
    EXPECT_EQ(marker_->shownKind(), HitKind::Kill);
    CrosshairHitMarker::ReportHit(HitKind::Body);
    Frames(1);
    EXPECT_EQ(marker_->shownKind(), HitKind::Kill);
    // Two frames of the mark have already run, so a full duration from here is enough to end it.
    Seconds(CrosshairHitMarker::SecondsOf(HitKind::Kill));
    CrosshairHitMarker::ReportHit(HitKind::Body);  // after the kill's mark has gone
    Frames(1);
    EXPECT_EQ(marker_->shownKind(), HitKind::Body);
}

}  // namespace
}  // namespace rg::test
