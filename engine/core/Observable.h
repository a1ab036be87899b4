#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace rg {

/// A value with change notification. Subscribing delivers the current value at once; a write of
/// a different value notifies subscribers in subscription order; an equal write notifies nobody.
template <typename T>
class Observable {
  public:
    Observable() : state_(std::make_shared<State>()) {}
    explicit Observable(T initial) : Observable() { state_->value = std::move(initial); }
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    /// Return the current value.
    const T& value() const { return state_->value; }
    /// Write a value; subscribers hear of it only when it differs from the current one.
    void Set(T v) {
        if (v == state_->value) {
            return;
        }
        state_->value = std::move(v);
        // Over a copy of the list as it stood: a subscriber may subscribe or dispose while being
        // notified, which takes effect from the next write. The state is held here, since a
        // subscriber may also destroy this observable.
        const auto state = state_;
        auto subs = state->subscribers;
        for (auto& entry : subs) {
            entry.second(state->value);
        }
    }
    /// Call `fn` with the current value now and with every later change of value.
    Subscription Subscribe(std::function<void(const T&)> fn) {
        const int id = ++state_->nextId;
        state_->subscribers.emplace_back(id, fn);
        std::weak_ptr<State> weak = state_;
        Subscription sub([weak, id] {
            if (auto s = weak.lock()) {
                std::erase_if(s->subscribers, [id](const auto& e) { return e.first == id; });
            }
        });
        fn(state_->value);
        return sub;
    }
    /// Return how many subscriptions are live.
    size_t subscriberCount() const { return state_->subscribers.size(); }

  private:
    struct State {
        T value{};
        int nextId = 0;
        std::vector<std::pair<int, std::function<void(const T&)>>> subscribers;
    };
    std::shared_ptr<State> state_;
};

}  // namespace rg
