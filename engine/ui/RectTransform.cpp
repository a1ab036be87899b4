/*
 * Derives an element's rectangle from its anchors, pivot and size, and places its object transform
 * within the parent's rectangle. A rectangle is worked out on each call by going up the parents
 * until a canvas or a missing rect transform; only the links to them are cached. Setters that can
 * change the rectangle save the old one, change their fields and pass it to Relayout, which
 * decides whether the children are placed too.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace rg {

RG_REGISTER_COMPONENT(RectTransform, "RectTransform") {
    t.Field("anchorMin", &RectTransform::anchorMin_);
    t.Field("anchorMax", &RectTransform::anchorMax_);
    t.Field("pivot", &RectTransform::pivot_);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.Field("sizeDelta", &RectTransform::sizeDelta_);
}

const RectTransform::Links& RectTransform::links() const {
    const uint64_t version = engine().hierarchyVersion();
    // The stored version starts at UINT64_MAX, so the first call does the lookup.
    if (links_.version != version) {
        const Transform* parent = transform().parent();
        links_ = {version, gameObject().GetComponent<Canvas>(),
                  parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr};
    }
    return links_;
}

UiRect RectTransform::parentRect() const {
    const RectTransform* rt = links().parent.get();
    // Without a parent rect transform the parent counts as an empty rectangle at the origin, so
    // sizeDelta alone gives the size.
    return rt ? rt->rect() : UiRect{};
}

UiRect RectTransform::rect() const {
    if (const Canvas* canvas = links().canvas.get()) {
        const Vec2 size = canvas->size();
        return {-size * 0.5f, size};
    }
    // A parent 1000 wide, anchors 0.25 to 0.75 and a sizeDelta of 20 give 1000 * 0.5 + 20 = 520; a
    // pivot of 0.5 then puts min at -260.
    const Vec2 size = parentRect().size * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_ * size, size};
}

void RectTransform::ApplyLayout() {
    if (links().canvas.get()) {
        return;  // the canvas places itself on the screen
    }
    const UiRect parent = parentRect();
    // The reference point lies between the anchors at the pivot's fraction: with parent min -500,
    // size 1000, anchors 0 to 1 and pivot 0.5 it is -500 + 500 = 0.
    const Vec2 reference = parent.min + parent.size * glm::mix(anchorMin_, anchorMax_, pivot_);
    const Vec2 p = reference + anchoredPosition_;
    Transform& t = transform();
    const Vec3 old = t.localPosition();
    // Writes only on a real move, and keeps z, which layout does not set.
    if (old.x != p.x || old.y != p.y) {
        t.SetLocalPosition({p.x, p.y, old.z});
    }
}

namespace {

void LayoutBelow(Transform& t) {
    for (Transform* child : t.children()) {
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) {
            rt->ApplyLayout();
        }
        // Goes on below an object without a rect transform too, so elements deeper down are still
        // reached.
        LayoutBelow(*child);
    }
}

}  // namespace

void RectTransform::LayoutBranch() {
    ApplyLayout();
    LayoutBelow(transform());
}

void RectTransform::Relayout(const UiRect& before) {
    const UiRect after = rect();
    // Children are placed from both min and size, so a new pivot moves them even when the size
    // stays.
    if (after.min != before.min || after.size != before.size) {
        LayoutBranch();
    } else {
        ApplyLayout();
    }
}

Vec2 RectTransform::offsetMin() const {
    const UiRect r = rect();
    // The lower-left corner relative to the lower-left anchor point.
    const Vec2 parentSize = parentRect().size;
    // With parent size 1000, anchors 0 to 1, pivot 0.5 and sizeDelta -40, r.min is -480 and the
    // result is -480 + 500 = 20; offsetMax gives 480 - 500 = -20.
    return anchoredPosition_ + r.min -
           parentSize * (anchorMin_ - glm::mix(anchorMin_, anchorMax_, pivot_));
}

Vec2 RectTransform::offsetMax() const {
    const UiRect r = rect();
    const Vec2 parentSize = parentRect().size;
    return anchoredPosition_ + r.max() -
           parentSize * (anchorMax_ - glm::mix(anchorMin_, anchorMax_, pivot_));
}

void RectTransform::SetOffsetMin(const Vec2& v) {
    const UiRect before = rect();
    const Vec2 delta = v - offsetMin();
    // The upper-right corner stays put: a delta of 10 at pivot 0.5 shrinks the size by 10 and
    // moves the pivot by 5, so the left edge moves 10 and the right edge 0.
    sizeDelta_ -= delta;
    anchoredPosition_ += delta * (Vec2(1) - pivot_);
    Relayout(before);
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const UiRect before = rect();
    const Vec2 delta = v - offsetMax();
    // The mirror case: the size grows by delta and the pivot moves by its own share, which holds
    // the lower-left corner.
    sizeDelta_ += delta;
    anchoredPosition_ += delta * pivot_;
    Relayout(before);
}

void RectTransform::SetAnchorMin(const Vec2& v) {
    const UiRect before = rect();
    anchorMin_ = v;
    Relayout(before);
}

void RectTransform::SetAnchorMax(const Vec2& v) {
    const UiRect before = rect();
    anchorMax_ = v;
    Relayout(before);
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    // Both anchors change before the single Relayout, so nothing is placed from a half-changed
    // pair.
    const UiRect before = rect();
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout(before);
}

void RectTransform::SetPivot(const Vec2& v) {
    const UiRect before = rect();
    pivot_ = v;
    Relayout(before);
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
    // The rectangle does not depend on the anchored position: only this element moves.
    anchoredPosition_ = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(const Vec2& v) {
    const UiRect before = rect();
    sizeDelta_ = v;
    Relayout(before);
}

void RectTransform::Stretch() {
    const UiRect before = rect();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchoredPosition_ = {0, 0};
    Relayout(before);
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    const UiRect r = rect();
    const Mat4 m = transform().localToWorld();
    // The w of 1 makes the matrix apply its translation as well.
    auto at = [&](float x, float y) { return Vec2(m * Vec4(x, y, 0, 1)); };
    return {at(r.min.x, r.min.y), at(r.max().x, r.min.y), at(r.max().x, r.max().y),
            at(r.min.x, r.max().y)};
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
    // Taking the point into the element's own space lets a plain edge test work for rotated and
    // scaled elements.
    const Mat4 inverse = transform().worldToLocal();
    const Vec4 local = inverse * Vec4(screen, 0, 1);
    return rect().Contains(Vec2(local));
}

}  // namespace rg
