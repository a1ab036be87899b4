#pragma once

namespace rg {
struct RaycastHit;
}  // namespace rg

namespace rg::game {

/// Something that takes damage. The caller learns the outcome by reading isDie afterwards.
class IHurt {
  public:
    virtual ~IHurt() = default;
    /// Apply `value` damage; `hit` is the query hit that found the target (empty when none).
    virtual void Hurt(float value, RaycastHit hit) = 0;
};

}  // namespace rg::game
