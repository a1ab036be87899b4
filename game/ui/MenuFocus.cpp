/*
 * Runs the button focus for play without a pointer. On a frame with input and a menu window,
 * OnFrame finds that window, makes sure a button in it has the focus, applies direction presses
 * through Move, decides whether the highlight shows, and then carries out a click or a step back.
 * The window, the focus and the shown flag persist between frames and must agree, which is why
 * focused() checks the window again. One frame image is shared and moved from button to button.
 */
#include "game/ui/MenuFocus.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ControlsPage.h"
#include "game/ui/LoseUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/PauseControl.h"
#include "game/ui/PauseUI.h"
#include "game/ui/SettingsPage.h"
#include "game/ui/UIController.h"
#include "game/ui/WinUI.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(MenuFocus, "MenuFocus") {}

namespace {

// How far the frame reaches past the button's edges, in the canvas's units.
constexpr float kFrameMargin = 18;
const Color kFrameColor{1.0f, 0.84f, 0.38f, 0.45f};

// Accepts null, so callers can pass an empty handle's result straight in. A disabled button, one
// in an inactive part of the window or one not taking clicks yet can't hold the focus.
bool Usable(const Button* b) {
    return b && b->enabled() && b->gameObject().activeInHierarchy() && b->acceptsClicks();
}

Vec2 CentreOf(const Button& b) {
    const auto* rect = b.gameObject().GetComponent<RectTransform>();
    if (!rect) {
        return Vec2(0);
    }
    Vec2 sum(0);
    for (const Vec2& corner : rect->screenCorners()) {
        sum += corner;
    }
    // The mean of the four corners, in screen space, so buttons under different parents can be
    // compared. A button without a rect counts as being at the origin.
    return sum * 0.25f;
}

}  // namespace

Button* MenuFocus::focused() const {
    // A click can change the window after this frame's look; the highlight goes with it.
    return shown_ && window_.get() && window_.get() == WindowOnScreen() ? focus_.get() : nullptr;
}

std::string MenuFocus::focusedPath() const {
    const Button* b = focused();
    if (!b) {
        return "";
    }
    std::string path;
    // Climbs from the button towards the window, putting each parent's name in front, and stops
    // before the window itself so its name is left out.
    for (const Transform* t = &b->transform(); t && &t->gameObject() != window_.get();
         t = t->parent()) {
        path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
    }
    return path;
}

GameObject* MenuFocus::WindowOnScreen() const {
    // While paused the pause window is the sole candidate, even if a menu is also current. Without
    // it there is no window to drive.
    if (engine().paused()) {
        const PauseControl* pause = PauseControl::Instance();
        PauseUI* ui = pause ? pause->window() : nullptr;
        return ui && ui->gameObject().activeInHierarchy() ? &ui->gameObject() : nullptr;
    }
    UIBase* current = UIController::Instance().currentWin.get();
    // A dynamic_cast of null gives null, so with no current window `menu` is false and `current`
    // is not dereferenced below.
    const bool menu = dynamic_cast<MainUI*>(current) || dynamic_cast<WinUI*>(current) ||
                      dynamic_cast<LoseUI*>(current);
    return menu && current->gameObject().activeInHierarchy() ? &current->gameObject() : nullptr;
}

Button* MenuFocus::MainButton(GameObject& window) const {
    Button* main = nullptr;
    if (auto* pause = window.GetComponent<PauseUI>()) {
        main = pause->resumeButton.get();
    } else if (auto* menu = window.GetComponent<MainUI>()) {
        main = menu->startButton.get();
    } else if (auto* win = window.GetComponent<WinUI>()) {
        main = win->nextButton.get();
    } else if (auto* lose = window.GetComponent<LoseUI>()) {
        main = lose->restartButton.get();
    }
    // The preferred button may be missing or not ready for clicks. The first usable button among
    // the children then takes its place, and null means the window has none.
    if (Usable(main)) {
        return main;
    }
    for (Button* b : window.GetComponentsInChildren<Button>()) {
        if (Usable(b)) {
            return b;
        }
    }
    return nullptr;
}

void MenuFocus::Move(GameObject& window, Vec2 direction) {
    const Button* from = focus_.get();
    if (!from) {
        return;
    }
    const Vec2 at = CentreOf(*from);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : window.GetComponentsInChildren<Button>()) {
        if (b == from || !Usable(b)) {
            continue;
        }
        const Vec2 to = CentreOf(*b) - at;
        // Distance travelled in the pressed direction. Buttons behind, or level with the focus to
        // within one unit, are left out, so a press to the right can't pick a button straight
        // above.
        const float along = glm::dot(to, direction);
        if (along <= 1) {
            continue;
        }
        // The nearest along the way, straying sideways counting double.
        const float aside = std::abs(to.x * direction.y - to.y * direction.x);
        // Lowest score wins. Pressing right, a button offset by (100, 40) has along 100 and aside
        // 40 and scores 180, so one at (150, 0), scoring 150, is preferred although it is farther
        // along.
        const float score = along + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    // With no button that way the focus stays put; it doesn't wrap round to the other side.
    if (best) {
        focus_ = Ref<Button>(best);
    }
}

void MenuFocus::ShowFrame(bool shown) {
    Button* b = focus_.get();
    Image* frame = frame_.get();
    if (!shown || !b) {
        if (frame) {
            frame->gameObject().SetActive(false);
        }
        return;
    }
    // Built on the first showing, and again whenever the handle has gone empty.
    if (!frame) {
        GameObject& made = engine().CreateObject("FocusFrame", &b->transform());
        made.AddComponent<RectTransform>();
        frame = &made.AddComponent<Image>();
        frame->sprite = Sprite::Rounded;
        frame->color = kFrameColor;
        // The frame lies over the button's face, so it must let the pointer through to the button.
        frame->raycastTarget = false;
        frame_ = Ref<Image>(frame);
    }
    GameObject& o = frame->gameObject();
    if (o.transform().parent() != &b->transform()) {
        o.transform().SetParent(&b->transform(), false);
    }
    auto* rect = o.GetComponent<RectTransform>();
    // Anchored to the button's corners, the frame follows its size, and the size delta adds the
    // margin on both sides: a 200 by 80 button gets a 236 by 116 frame.
    rect->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    rect->SetSizeDelta(Vec2(2 * kFrameMargin));
    rect->SetAnchoredPosition(Vec2(0));
    // Drawn last among the button's parts, over its face.
    o.transform().SetSiblingIndex(b->transform().childCount() - 1);
    o.SetActive(true);
}

void MenuFocus::OnFrame() {
    const Input* input = engine().GetSystem<Input>();
    GameObject* window = WindowOnScreen();
    // Forgetting the window and hiding the highlight here makes the next window start afresh on
    // its main button.
    if (!input || !window) {
        window_ = ObjectRef();
        shown_ = false;
        ShowFrame(false);
        return;
    }
    const ControlsPage* page = ControlsPage::Instance();
    // Returning before any press is read keeps the key being bound from also moving the focus,
    // clicking or closing the page. Focus and highlight stay as they were.
    if (page && page->capturing()) {
        return;  // the press is the page's new binding
    }
    // While the highlight is hidden the focus waits on the main button, which may only take
    // clicks once the window has settled (a result window's next).
    if (window_.get() != window || !Usable(focus_.get()) || !shown_) {
        window_ = ObjectRef(window);
        focus_ = Ref<Button>(MainButton(*window));
    }
    const auto pressed = [&](SDL_GameControllerButton pad, Key key) {
        return input->GetPadButtonDown(pad) || input->GetKeyDown(key);
    };
    const struct {
        SDL_GameControllerButton pad;
        Key key;
        Vec2 direction;
    } kMoves[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up, Vec2(0, 1)},
                  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down, Vec2(0, -1)},
                  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left, Vec2(-1, 0)},
                  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right, Vec2(1, 0)}};
    bool used = false;
    for (const auto& m : kMoves) {
        if (pressed(m.pad, m.key)) {
            // The first press only brings the highlight up where the focus is.
            if (shown_) {
                Move(*window, m.direction);
            }
            used = true;
        }
    }
    const bool click = pressed(SDL_CONTROLLER_BUTTON_A, Key::Return);
    const bool back = input->GetPadButtonDown(SDL_CONTROLLER_BUTTON_B);
    // A pointer going down wins over a pad or key press in the same frame, so the highlight hides.
    if (input->GetPointerDown()) {
        shown_ = false;
    } else if (used || click || back) {
        shown_ = true;
    }
    ShowFrame(shown_);
    // Unlike a direction press, a click acts at once even if the highlight was hidden, on the main
    // button chosen above. It comes after ShowFrame because the handler may change the window.
    if (Button* b = focus_.get(); click && Usable(b)) {
        b->onClick();
    } else if (back && engine().paused()) {
        PauseControl* pause = PauseControl::Instance();
        SettingsPage* settings = pause ? pause->settingsPage() : nullptr;
        // One press closes one layer, innermost first: the controls page, then the settings page,
        // and with neither open the game resumes.
        if (ControlsPage* open = ControlsPage::Instance(); open && open->open()) {
            open->Close();  // back to the pause window
        } else if (settings && settings->open()) {
            settings->Close();
        } else if (pause) {
            pause->Resume();
        }
    }
}

}  // namespace rg::game::UI
