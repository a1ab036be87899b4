/*
 * Builds a sequence through chained calls on a light handle. Each call passes its item's core to
 * the SequenceCore behind the handle and returns a copy of the handle, so a chain keeps editing
 * one sequence. Create must come first: on an empty handle the other calls throw std::logic_error.
 */
#include "engine/tween/Sequence.h"

#include <stdexcept>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace rg {

Sequence Sequence::Create(Engine& engine) {
    auto core = std::make_shared<SequenceCore>();
    TweenSystem::Of(engine).Add(core);
    return Sequence(std::move(core));
}

SequenceCore& Sequence::sequence() const {
    if (!core_) {
        throw std::logic_error("sequence: the handle is empty (use Sequence::Create)");
    }
    // The cast is unchecked; it relies on the core being a SequenceCore, as Create makes it.
    return static_cast<SequenceCore&>(*core_);
}

Sequence Sequence::Append(const TweenRef& item) const {
    sequence().Append(item.core());
    return *this;
}

Sequence Sequence::Join(const TweenRef& item) const {
    sequence().Join(item.core());
    return *this;
}

Sequence Sequence::Insert(double seconds, const TweenRef& item) const {
    sequence().Insert(seconds, item.core());
    return *this;
}

Sequence Sequence::AppendInterval(double seconds) const {
    sequence().AppendInterval(seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    // Wrapped as a tween, a callback takes its place among the items like any other.
    sequence().Append(std::make_shared<CallbackTween>(std::move(fn)));
    return *this;
}

Sequence Sequence::InsertCallback(double seconds, std::function<void()> fn) const {
    sequence().Insert(seconds, std::make_shared<CallbackTween>(std::move(fn)));
    return *this;
}

}  // namespace rg
