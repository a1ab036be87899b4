#pragma once
// The base of every full-screen window. The window manager shows a window with Open, hides it
// with Close and brings its contents up to date with Refresh on every Open.
#include "engine/core/Component.h"

namespace rg::game::UI {

class UIBase : public Component {
  public:
    /// Make the window's object active.
    void Open();
    /// Make the window's object inactive.
    void Close();
    /// Bring the window's contents up to date; the base does nothing.
    virtual void Refresh() {}
};

}  // namespace rg::game::UI
