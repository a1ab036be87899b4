#pragma once
#include <functional>
#include <memory>

namespace rg {

/// A handle that ends a subscription or timer. Copies share the same subscription; Dispose is
/// idempotent and safe after the thing subscribed to is gone. Dropping the handle does not
/// dispose it.
class Subscription {
  public:
    Subscription() = default;
    /// Wrap the operation that ends the subscription; it runs at most once.
    explicit Subscription(std::function<void()> dispose)
        : state_(std::make_shared<State>(State{std::move(dispose)})) {}

    /// End the subscription (once; later calls do nothing).
    void Dispose() {
        if (state_ && state_->dispose) {
            auto d = std::move(state_->dispose);
            state_->dispose = nullptr;
            d();
        }
    }
    /// Return whether Dispose has not run yet on a real subscription.
    bool active() const { return state_ && state_->dispose != nullptr; }

  private:
    struct State {
        std::function<void()> dispose;
    };
    std::shared_ptr<State> state_;
};

}  // namespace rg
