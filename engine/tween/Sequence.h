#pragma once
// A sequence of tweens and callbacks on one timeline, with its own clock, delay and ease:
//
//     auto seq = Sequence::Create(engine).SetClock(TimeKind::Real);
//     seq.Append(Tween::Rotate(engine, rig, look, 0.3));
//     seq.Join(Tween::Move(engine, rig, node, d * 0.0625));
//     seq.AppendCallback([this] { Arrived(); });
//
// Tweens handed to a sequence are driven by it alone (their own clock is ignored) and start, so
// read their start value, when the sequence reaches them; a delay set on an item shifts it within
// the timeline. Build the whole timeline in the frame the sequence is made.
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace rg {

class Engine;
class SequenceCore;

/// A handle to a sequence, with the calls that build its timeline.
class Sequence : public TweenBuilder<Sequence> {
  public:
    Sequence() = default;

    /// Make an empty sequence on the engine's tween system.
    static Sequence Create(Engine& engine);

    /// Place `item` after everything so far.
    Sequence Append(const TweenRef& item) const;
    /// Place `item` at the start time of the previous appended or joined item.
    Sequence Join(const TweenRef& item) const;
    /// Place `item` at `seconds` from the start.
    Sequence Insert(double seconds, const TweenRef& item) const;
    /// Leave `seconds` of nothing after everything so far.
    Sequence AppendInterval(double seconds) const;
    /// Call `fn` when the sequence gets past everything placed so far.
    Sequence AppendCallback(std::function<void()> fn) const;
    /// Call `fn` at `seconds` from the start.
    Sequence InsertCallback(double seconds, std::function<void()> fn) const;

  private:
    using TweenBuilder::TweenBuilder;
    SequenceCore& sequence() const;
};

}  // namespace rg
