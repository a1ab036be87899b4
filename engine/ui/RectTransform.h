#pragma once
// Layout of an interface element inside its parent's rectangle. Canvas units are reference
// pixels (the canvas is 1080 x 1920 of them, scaled to the window); the element's object
// transform is placed from the anchors, pivot and anchored position, so its world position is
// in screen pixels and tweens of world positions between widgets just work. Layout runs when
// something changes, never by itself each frame: a setter places the element, and its children
// too when its rectangle changed; a canvas that changes size places its whole tree.
#include <array>
#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace rg {

class Canvas;

/// A rectangle in an element's own space: lower-left corner and size.
struct UiRect {
    Vec2 min{0};
    Vec2 size{0};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    /// Return whether `p` lies inside (edges included).
    bool Contains(const Vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public Component {
    RG_COMPONENT(RectTransform)
  public:
    /// Lower-left anchor, as a fraction of the parent's rectangle.
    const Vec2& anchorMin() const { return anchorMin_; }
    /// Upper-right anchor, as a fraction of the parent's rectangle.
    const Vec2& anchorMax() const { return anchorMax_; }
    /// The point of this rectangle that sits at the anchors, as a fraction of its size.
    const Vec2& pivot() const { return pivot_; }
    /// Offset of the pivot from the anchors' reference point, canvas units.
    const Vec2& anchoredPosition() const { return anchoredPosition_; }
    /// Size beyond the anchors' span, canvas units (the size itself when the anchors meet).
    const Vec2& sizeDelta() const { return sizeDelta_; }
    /// Offset of the upper-right corner from the upper-right anchor, canvas units.
    Vec2 offsetMax() const;
    /// Offset of the lower-left corner from the lower-left anchor, canvas units.
    Vec2 offsetMin() const;

    void SetAnchorMin(const Vec2& v);
    void SetAnchorMax(const Vec2& v);
    /// Set both anchors to one point.
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& v);
    void SetAnchoredPosition(const Vec2& v);
    void SetSizeDelta(const Vec2& v);
    void SetOffsetMax(const Vec2& v);
    void SetOffsetMin(const Vec2& v);
    /// Stretch over the whole parent (anchors 0..1, no offsets).
    void Stretch();

    /// Return this element's rectangle in its own space (the pivot at the origin), canvas units.
    UiRect rect() const;
    /// Return the four corners in screen pixels, counter-clockwise from the lower-left one.
    std::array<Vec2, 4> screenCorners() const;
    /// Return whether a screen point in pixels falls inside, through every parent's position,
    /// rotation and scale.
    bool ContainsScreenPoint(const Vec2& screen) const;
    /// Place the object transform from the anchors (this element only).
    void ApplyLayout();
    /// Place this element and every element below it.
    void LayoutBranch();

  protected:
    void OnCreate() override { LayoutBranch(); }

  private:
    /// The canvas on this object and the rect transform on the parent, as last looked up. They
    /// hold while the engine's hierarchy version stays (adding, enabling or destroying a
    /// component and re-parenting change it), which spares a hit test or a layout pass walking
    /// up the tree the type lookups on every object for every element.
    struct Links {
        uint64_t version = UINT64_MAX;
        Ref<const Canvas> canvas;
        Ref<const RectTransform> parent;
    };
    const Links& links() const;
    UiRect parentRect() const;
    /// Place this element after a change; its children too when its rectangle moved or resized.
    void Relayout(const UiRect& before);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    mutable Links links_;
};

}  // namespace rg
