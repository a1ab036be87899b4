#pragma once

namespace rg::game {

/// Something that loads its on-screen part on demand and can let it go.
class IViewLoad {
  public:
    virtual ~IViewLoad() = default;
    /// Load the view.
    virtual void LoadView() = 0;
    /// Destroy what LoadView made.
    virtual void Dispose() = 0;
};

}  // namespace rg::game
