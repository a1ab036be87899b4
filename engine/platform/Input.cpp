/*
 * Gathers window, pad and scripted input into one queue of InputEvents and turns that queue into
 * the state the game reads. BeginFrame clears what lasts a single frame, collects new events, then
 * passes them in order through Apply, so every source follows the same path. While the window does
 * not drive the game, SDL events go to ReadViewerEvent and the pad is not polled, which leaves
 * Queue as the way in. ScriptedInput uses that way, so it must step before the Input for an event
 * to land on its own frame.
 */
#include "engine/platform/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/GamePad.h"
#include "engine/platform/Window.h"

namespace rg {

Input::Input() = default;

Input::Input(Window& window) : window_(&window) {
    EnablePad();
}

Input::~Input() {
    // Gives the mouse back if it is still captured; otherwise this does nothing.
    SetPointerCaptured(false);
}

void Input::EnablePad() {
    if (!pad_) {
        pad_ = std::make_unique<GamePad>();
    }
}

bool Input::padConnected() const {
    return pad_ && pad_->connected();
}

float Input::padAxis(SDL_GameControllerAxis axis) const {
    return axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX ? padAxes_[static_cast<size_t>(axis)] : 0;
}

bool Input::padHeld(SDL_GameControllerButton button) const {
    return button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX &&
           padHeld_[static_cast<size_t>(button)];
}

bool Input::GetPadButtonDown(SDL_GameControllerButton button) const {
    return button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX &&
           padDown_[static_cast<size_t>(button)];
}

bool Input::keyHeld(Key key) const {
    return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}

void Input::SetWindowDrivesGame(bool drives) {
    // Only SDL's mouse mode follows the switch. pointerCaptured_ keeps the game's wish, so the
    // mouse is grabbed again once the window drives the game.
    if (window_ && pointerCaptured_ && drives != windowDrivesGame_) {
        SDL_SetRelativeMouseMode(drives ? SDL_TRUE : SDL_FALSE);
    }
    windowDrivesGame_ = drives;
}

void Input::SetPointerCaptured(bool captured) {
    if (captured == pointerCaptured_) {
        return;
    }
    // Recorded even when the mouse cannot be grabbed now; SetWindowDrivesGame applies it later.
    pointerCaptured_ = captured;
    if (window_ && windowDrivesGame_) {
        SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    }
}

void Input::BeginFrame(const Time& /*time*/) {
    // Touches that ended last frame go; the rest hold still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Held keys, held buttons and axis values are left alone, because the devices report changes
    // only.
    keysDown_.clear();
    padDown_ = {};
    padUsed_ = false;
    lookDelta_ = {0, 0};
    pointerDown_ = pointerUp_ = false;
    focusLost_ = false;
    if (window_) {
        ReadSdlEvents();
    }
    // While polling is skipped the pad keeps its last seen values, so the first poll afterwards
    // reports the net difference.
    if (pad_ && windowDrivesGame_) {
        pad_->Poll(queued_);
    }
    // Leaves queued_ empty for the next frame, while applied_ keeps the events of this one.
    applied_ = std::exchange(queued_, {});
    for (const InputEvent& e : applied_) {
        Apply(e);
    }
}

bool Input::GetKeyDown(Key key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

Touch* Input::FindTouch(int id) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [id](const Touch& t) { return t.fingerId == id; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::Apply(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::KeyDown:
            // A press counts for this frame even if the key is already held, but keysHeld_ lists
            // each key once.
            keysDown_.push_back(e.key);
            if (!keyHeld(e.key)) {
                keysHeld_.push_back(e.key);
            }
            return;
        case Kind::KeyUp:
            // keysDown_ is not touched, so a key pressed and released within one frame is still
            // seen by GetKeyDown.
            std::erase(keysHeld_, e.key);
            return;
        case Kind::FocusLost:
            // The window hears no releases while it is away.
            focusLost_ = true;
            keysHeld_.clear();
            return;
        case Kind::PadAxis:
            if (e.control >= 0 && e.control < SDL_CONTROLLER_AXIS_MAX) {
                padAxes_[static_cast<size_t>(e.control)] = e.value;
                padUsed_ = true;
            }
            return;
        case Kind::PadButton:
            if (e.control >= 0 && e.control < SDL_CONTROLLER_BUTTON_MAX) {
                const bool down = e.value != 0;
                const auto b = static_cast<size_t>(e.control);
                // Once set, the press stays for the frame: values 1 then 0 in one frame leave
                // padDown_ true and padHeld_ false. A repeated 1 on a held button is no new press.
                padDown_[b] = padDown_[b] || (down && !padHeld_[b]);
                padHeld_[b] = down;
                padUsed_ = true;
            }
            return;
        case Kind::Look:
            // Several mouse movements in one frame add up to one turn.
            lookDelta_ += e.position;
            return;
        default:
            break;
    }
    Touch* t = FindTouch(e.pointer);
    switch (e.kind) {
        case Kind::PointerDown:
            if (t) {
                return;  // already down: a repeated press is not a new touch
            }
            touches_.push_back({e.pointer, TouchPhase::Began, e.position, {0, 0}});
            break;
        case Kind::PointerMove:
        case Kind::PointerUp:
            if (!t) {
                return;  // a hover or a release without a press
            }
            // Moves add up over the frame: from x 10 to 14 and on to 20 gives 4 + 6 = 10. A
            // release can carry a last bit of movement too.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A move does not hide a press made in this same frame, so Began stays; a release sets
            // Ended over any phase.
            if (e.kind == Kind::PointerUp) {
                t->phase = TouchPhase::Ended;
            } else if (t->phase != TouchPhase::Began) {
                t->phase = TouchPhase::Moved;
            }
            break;
        default:
            break;
    }
    // Pointer 0 is the mouse or the finger in the first slot, and it also drives the
    // single-pointer state. A hover has already returned above, so pointerPosition_ stays where
    // the last press, drag or release left it.
    if (e.pointer == 0) {
        pointerPosition_ = e.position;
        if (e.kind == Kind::PointerDown) {
            pointerDown_ = pointerHeld_ = true;
        } else if (e.kind == Kind::PointerUp) {
            pointerUp_ = true;
            pointerHeld_ = false;
        }
    }
}

// Returns the touch id of an SDL finger, or -1 if it has none and `create` is false. Fingers A and
// B get 0 and 1; when A lifts, its slot goes back to -1 and the next finger gets 0, while B keeps
// 1.
int Input::FingerSlot(int64_t sdlFinger, bool create) {
    // Fingers take the lowest free touch id, so the first finger is the primary pointer as the
    // mouse is on a desktop (touchscreens' synthetic mouse events are ignored).
    for (size_t i = 0; i < fingerSlots_.size(); ++i) {
        if (fingerSlots_[i] == sdlFinger) {
            return static_cast<int>(i);
        }
    }
    if (!create) {
        return -1;
    }
    for (size_t i = 0; i < fingerSlots_.size(); ++i) {
        if (fingerSlots_[i] == -1) {
            fingerSlots_[i] = sdlFinger;
            return static_cast<int>(i);
        }
    }
    fingerSlots_.push_back(sdlFinger);
    return static_cast<int>(fingerSlots_.size() - 1);
}

void Input::ReadSdlEvents() {
    const glm::ivec2 size = window_->drawableSize();
    const glm::vec2 scale = window_->pixelScale();
    // SDL counts window coordinates from the top; the engine's screen space has y up.
    auto fromWindow = [&](float x, float y) {
        // With a drawable of 2560 by 1440 and a scale of 2, window point (100, 50) becomes (200,
        // 1440 - 100) = (200, 1340).
        return Vec2(x * scale.x, float(size.y) - y * scale.y);
    };
    auto fromFinger = [&](float x, float y) {
        // SDL gives finger positions as fractions of the window, so they scale by the whole
        // drawable size and not by pixelScale.
        return Vec2(x * float(size.x), float(size.y) - y * float(size.y));
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // Events are still drained from SDL's queue here, but only quit requests and viewer keys
        // come of them.
        if (!windowDrivesGame_) {
            ReadViewerEvent(ev);
            continue;
        }
        switch (ev.type) {
            case SDL_QUIT:
                Engine::Current().RequestQuit();
                break;
            case SDL_KEYDOWN:
                // The system's key repeat is dropped, so holding a key down gives a single
                // KeyDown.
                if (ev.key.repeat) {
                    break;
                }
                // Ctrl+Q asks to quit and still goes on as an ordinary key press.
                if (ev.key.keysym.sym == SDLK_q && (ev.key.keysym.mod & KMOD_CTRL)) {
                    Engine::Current().RequestQuit();
                }
                // The keycode is cast without a lookup, so the values of Key have to match SDL's
                // keycodes.
                Queue({InputEvent::Kind::KeyDown, 0, {}, static_cast<Key>(ev.key.keysym.sym)});
                break;
            case SDL_KEYUP:
                Queue({InputEvent::Kind::KeyUp, 0, {}, static_cast<Key>(ev.key.keysym.sym)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touchscreens also send synthetic mouse events; the finger events cover them.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                // A captured mouse presses where the crosshair is, the screen's centre.
                const Vec2 at = pointerCaptured_
                                    ? Vec2(float(size.x) * 0.5f, float(size.y) * 0.5f)
                                    : fromWindow(float(ev.button.x), float(ev.button.y));
                Queue({ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                      : InputEvent::Kind::PointerUp,
                       0, at});
                break;
            }
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                if (pointerCaptured_) {
                    // A captured pointer has no useful position, so the relative motion is sent
                    // instead, in drawable pixels and with y turned to point up.
                    Queue(
                        {InputEvent::Kind::Look, 0,
                         Vec2(float(ev.motion.xrel) * scale.x, -float(ev.motion.yrel) * scale.y)});
                    break;
                }
                Queue({InputEvent::Kind::PointerMove, 0,
                       fromWindow(float(ev.motion.x), float(ev.motion.y))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const bool down = ev.type == SDL_FINGERDOWN;
                // Only a finger going down may claim a slot; motion or release of a finger without
                // one is ignored.
                const int id = FingerSlot(ev.tfinger.fingerId, down);
                if (id < 0) {
                    break;
                }
                const auto kind = down                          ? InputEvent::Kind::PointerDown
                                  : ev.type == SDL_FINGERMOTION ? InputEvent::Kind::PointerMove
                                                                : InputEvent::Kind::PointerUp;
                Queue({kind, id, fromFinger(ev.tfinger.x, ev.tfinger.y)});
                // The slot is freed only after the release has been queued under its id.
                if (ev.type == SDL_FINGERUP) {
                    fingerSlots_[static_cast<size_t>(id)] = -1;
                }
                break;
            }
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    Queue({InputEvent::Kind::FocusLost});
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // Going to the background counts as losing focus, so held keys are let go.
                Queue({InputEvent::Kind::FocusLost});
                break;
            default:
                break;
        }
    }
}

// Does nothing while the window drives the game, so the game's own events are read by BeginFrame
// alone.
void Input::PollViewerKeys() {
    if (window_ && !windowDrivesGame_) {
        ReadSdlEvents();
    }
}

void Input::ReadViewerEvent(const SDL_Event& ev) {
    if (ev.type == SDL_QUIT || (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_q &&
                                (ev.key.keysym.mod & KMOD_CTRL))) {
        Engine::Current().RequestQuit();
    } else if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
        // These keys are kept apart from the game's queue and never reach Apply.
        viewerKeys_.push_back(static_cast<Key>(ev.key.keysym.sym));
    }
}

void ScriptedInput::At(uint64_t frame, const InputEvent& event) {
    // Kept in frame order; events of one frame stay in the order they were scheduled.
    auto it = std::upper_bound(script_.begin() + static_cast<std::ptrdiff_t>(next_), script_.end(),
                               frame, [](uint64_t f, const Entry& e) { return f < e.frame; });
    // The search starts at next_, so entries already played stay in place. With frames 5 and 9
    // waiting, another 5 goes between them; a frame already past goes to the front and plays at
    // the next BeginFrame.
    script_.insert(it, {frame, event});
}

void ScriptedInput::BeginFrame(const Time& time) {
    // Comparing with <= rather than == also delivers events whose frame was passed over, and next_
    // makes sure each is queued once.
    while (next_ < script_.size() && script_[next_].frame <= time.frameCount) {
        input_->Queue(script_[next_].event);
        ++next_;
    }
}

}  // namespace rg
