#pragma once
// A sequence: a timeline of tweens and callbacks, each placed at a start time. The sequence runs
// on its own clock and ease and drives its items to their local times; items never advance by
// themselves. Items placed at the same time run in the order they were added, and an item that
// reaches its end completes before a later-placed item starts, so a to-tween placed after another
// tween of the same value reads where that one ended.
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace rg {

/// The timeline of a sequence: items placed at start times, driven by the sequence's clock.
class SequenceCore final : public TweenCore {
  public:
    /// A sequence's own ease is linear, so its items keep the times they were placed at.
    SequenceCore() { ease = Ease::Linear; }

    /// Place `item` after everything so far.
    void Append(std::shared_ptr<TweenCore> item);
    /// Place `item` at the start time of the previous appended or joined item.
    void Join(std::shared_ptr<TweenCore> item);
    /// Place `item` at `seconds` from the sequence's start.
    void Insert(double seconds, std::shared_ptr<TweenCore> item);
    /// Leave `seconds` of nothing after everything so far.
    void AppendInterval(double seconds);

    /// Return the timeline's length in seconds.
    double duration() const override { return length_; }

  protected:
    void Apply(float eased) override;
    void JumpToEnd() override;

  private:
    struct Item {
        double start;  // seconds from the sequence's start
        std::shared_ptr<TweenCore> tween;
    };
    void Place(double start, std::shared_ptr<TweenCore> item);
    void DriveTo(double time);

    std::vector<Item> items_;  // sorted by start, stable for equal starts
    double lastStart_ = 0;     // where the previous Append or Join went
    double length_ = 0;        // end of the latest-ending item or interval: where Append goes
};

}  // namespace rg
