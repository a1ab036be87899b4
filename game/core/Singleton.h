#pragma once
// Lazily created singletons of plain objects. The controllers of the game flow (battle, level,
// player data, AI registry, windows) are reached through T::Instance() and live for the run.
#include <memory>

namespace rg::game::WF {

/// A plain object created on first use and kept for the whole run. T needs a public
/// parameterless constructor.
template <typename T>
class Singleton {
  public:
    /// Return the one object, creating it on first use.
    static T& Instance() {
        if (!instance_) {
            instance_ = std::make_unique<T>();
        }
        return *instance_;
    }
    /// Drop the object so the next Instance() makes a fresh one. The game never calls this; a
    /// second run inside one process (a test) starts from a clean state with it.
    static void ResetInstance() { instance_.reset(); }

  protected:
    Singleton() = default;
    ~Singleton() = default;

  private:
    inline static std::unique_ptr<T> instance_;
};

}  // namespace rg::game::WF
