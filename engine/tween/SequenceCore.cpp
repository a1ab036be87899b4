#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <stdexcept>

namespace rg {

void SequenceCore::Place(double start, std::shared_ptr<TweenCore> item) {
    if (!item) {
        throw std::invalid_argument("sequence: cannot add an empty tween");
    }
    if (item.get() == this || item->nested) {
        throw std::invalid_argument("sequence: a tween can belong to one sequence only");
    }
    if (!item->untouched()) {
        throw std::logic_error(
            "sequence: a tween must be added in the frame it was made, before it plays");
    }
    if (!untouched()) {
        throw std::logic_error("sequence: items must be added before it starts playing");
    }
    item->nested = true;
    start = std::max(start, 0.0);
    length_ = std::max(length_, start + item->span());
    const auto at = std::upper_bound(items_.begin(), items_.end(), start,
                                     [](double s, const Item& i) { return s < i.start; });
    items_.insert(at, Item{start, std::move(item)});
}

void SequenceCore::Append(std::shared_ptr<TweenCore> item) {
    const double start = length_;
    Place(start, std::move(item));
    lastStart_ = start;
}

void SequenceCore::Join(std::shared_ptr<TweenCore> item) {
    Place(lastStart_, std::move(item));
}

void SequenceCore::Insert(double seconds, std::shared_ptr<TweenCore> item) {
    Place(seconds, std::move(item));
}

void SequenceCore::AppendInterval(double seconds) {
    length_ += std::max(seconds, 0.0);
}

void SequenceCore::DriveTo(double time) {
    // Items may be killed from callbacks while driving; they skip themselves once dead.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].start > time) {
            break;  // sorted: nothing later has been reached
        }
        items_[i].tween->Goto(time - items_[i].start);
        if (!alive()) {
            return;  // a callback killed the sequence
        }
    }
}

void SequenceCore::Apply(float eased) {
    DriveTo(static_cast<double>(eased) * length_);
}

void SequenceCore::JumpToEnd() {
    // Every item is driven past its end first, in order, whatever the ease makes of the end;
    // then the sequence itself completes.
    DriveTo(length_ + 1.0);
    if (alive()) {
        Goto(span());
    }
}

}  // namespace rg
