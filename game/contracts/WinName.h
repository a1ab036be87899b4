#pragma once

namespace rg::game::UI {

/// The windows; each names its template "UI/" + name.
enum class WinName { MainUI = 0, PlayUI = 1, WinUI = 2, LoseUI = 3 };

}  // namespace rg::game::UI
