#pragma once
// The window manager: creates each window from its template "UI/<name>" on first use, keeps it
// for the rest of the run under the start scene's "UIRoot", shows one window at a time and hands
// windows out to game code that reaches into them.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Handle.h"
#include "game/contracts/WinName.h"
#include "game/core/Singleton.h"
#include "game/ui/UIBase.h"

namespace rg {
class Transform;
}  // namespace rg

namespace rg::game::UI {

class UIController : public WF::Singleton<UIController> {
  public:
    /// Name of the scene object every window is created under.
    static constexpr const char* kRootName = "UIRoot";

    /// Every window created so far.
    std::map<WinName, Ref<UIBase>> uiDic;
    /// The window opened last, or empty.
    Ref<UIBase> currentWin;
    /// Plays the try just finished again and comes back to its result window; bound at start-up
    /// where the run records its tries and a person watches (empty otherwise: the result windows'
    /// "watch again" button then does nothing).
    std::function<void()> watchAgain;

    /// Return the resource path of a window's template: "UI/" + the window's name.
    static std::string TemplatePathOf(WinName winName);
    /// Return the window's name ("MainUI", ...).
    static const char* NameOf(WinName winName);

    /// Create the window on first use, hide the current one, show and refresh this one and make
    /// it current. Throws a std::runtime_error naming the template when it cannot be loaded or
    /// its root has no window component, or when there is no "UIRoot".
    UIBase& Open(WinName winName);
    /// Return a window opened before. Asking for one never opened is a programming error: it
    /// throws a std::logic_error naming the window.
    UIBase& GetUI(WinName winName) const;
    /// Return the window if it was opened before and still exists, else null.
    UIBase* TryGetUI(WinName winName) const;
    /// Return a window opened before as its concrete class T (see GetUI).
    template <typename T>
    T& GetUI(WinName winName) const {
        UIBase& window = GetUI(winName);
        T* typed = dynamic_cast<T*>(&window);
        if (!typed) {
            ThrowWrongClass(winName);
        }
        return *typed;
    }
    /// Hide a window opened before (see GetUI); the current window is left as it is.
    void Close(WinName winName);

  private:
    /// The parent of every window: the cached "UIRoot", looked up again when it is gone.
    Transform& UIParent();
    UIBase& Create(WinName winName);
    [[noreturn]] static void ThrowWrongClass(WinName winName);

    ObjectRef uiParent_;
};

}  // namespace rg::game::UI
