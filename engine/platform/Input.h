#pragma once
// Touches, the primary pointer, keys, the game pad and mouse looks for the current frame. Events
// come from SDL (finger events on touchscreens; the left mouse button as touch 0 on desktops; the
// first game controller through SDL's game-controller layer) or from a scripted source through
// Queue; both end up in the same structures at the start of the frame.
#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/math/Types.h"

namespace rg {

class Screen;
class Window;

/// How a touch changed this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger (or the mouse, as touch 0) in screen pixels, origin lower-left, y up.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};       // pixels
    Vec2 deltaPosition{0, 0};  // pixels moved this frame
};

/// Keys the game and the shell look at (values are SDL key codes).
enum class Key : int32_t {
    Escape = SDLK_ESCAPE,
    Space = SDLK_SPACE,
    Return = SDLK_RETURN,
    Q = SDLK_q,
    A = SDLK_a,
    F3 = SDLK_F3,
    F11 = SDLK_F11,
    F12 = SDLK_F12,
    Left = SDLK_LEFT,
    Right = SDLK_RIGHT,
    Up = SDLK_UP,
    Down = SDLK_DOWN,
    Digit1 = SDLK_1,
    Digit2 = SDLK_2,
    Digit3 = SDLK_3,
};

/// One input event, in screen pixels.
struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        FocusLost,
        KeyUp,      // `key` released
        PadAxis,    // the pad's axis `control` (an SDL_GameControllerAxis) moved to `value`
        PadButton,  // the pad's button `control` (an SDL_GameControllerButton) down (`value` 1)
                    // or up (0)
        Look,       // the captured mouse moved by `position` pixels (y up), no button needed
    };
    Kind kind = Kind::PointerDown;
    int pointer = 0;  // touch id; 0 is the mouse and the primary pointer
    Vec2 position{0, 0};
    Key key = Key::Escape;
    int control = 0;
    float value = 0;
};

class GamePad;

class Input : public FrameSystem {
  public:
    /// Input fed only through Queue (headless and scripted runs).
    Input();
    /// Input that also reads SDL's events for `window` each frame; window close and Ctrl+Q ask the
    /// engine to quit.
    explicit Input(Window& window);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    int order() const override { return -100; }
    void BeginFrame(const Time& time) override;

    /// Add an event to be applied at the start of the next frame.
    void Queue(const InputEvent& event) { queued_.push_back(event); }
    /// Return the events applied at the start of this frame, in order (whatever their source).
    const std::vector<InputEvent>& applied() const { return applied_; }
    /// Keep the window's pointer and keys away from the game (a replay drives it through Queue);
    /// the keys pressed are then only reported by viewerKeysDown().
    void SetWindowDrivesGame(bool drives);
    /// Return and forget the keys pressed in the window, while it does not drive the game, since
    /// the last call.
    std::vector<Key> TakeViewerKeys() { return std::exchange(viewerKeys_, {}); }
    /// Read the window's keys between frames while it does not drive the game (a paused replay).
    void PollViewerKeys();

    /// Return the number of touches this frame (ended ones included for the frame they end).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Return touch `i` (0 <= i < touchCount()).
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    const std::vector<Touch>& touches() const { return touches_; }
    /// Return whether the primary pointer went down this frame.
    bool GetPointerDown() const { return pointerDown_; }
    /// Return whether the primary pointer was released this frame.
    bool GetPointerUp() const { return pointerUp_; }
    /// Return whether the primary pointer is held.
    bool pointerHeld() const { return pointerHeld_; }
    /// Return the primary pointer's last position in pixels.
    Vec2 pointerPosition() const { return pointerPosition_; }
    /// Return whether `key` was pressed this frame.
    bool GetKeyDown(Key key) const;
    /// Return whether the window asked to toggle fullscreen this frame (F11).
    bool fullscreenRequested() const { return GetKeyDown(Key::F11); }
    /// Return whether the window lost the keyboard focus (or the app went to the background)
    /// this frame.
    bool focusLost() const { return focusLost_; }
    /// Return whether `key` is held (pressed and not yet released; losing the focus lets go).
    bool keyHeld(Key key) const;

    /// Read the first game controller SDL knows of every frame (windowed runs do from the start;
    /// headless runs only once a script attaches a pad, so they never touch the devices).
    void EnablePad();
    /// Return whether a game controller is open (its input arrives as PadAxis and PadButton).
    bool padConnected() const;
    /// Return the pad axis's position: sticks -1..1 (y down, as SDL has it), triggers 0..1.
    float padAxis(SDL_GameControllerAxis axis) const;
    /// Return whether the pad's button is held.
    bool padHeld(SDL_GameControllerButton button) const;
    /// Return whether the pad's button went down this frame.
    bool GetPadButtonDown(SDL_GameControllerButton button) const;
    /// Return whether any pad button went down or an axis moved this frame.
    bool padUsed() const { return padUsed_; }

    /// Capture the mouse (SDL's relative mode): moves arrive as Look events and the left button
    /// as touch 0 at the screen's centre. Only a window captures; the state is kept regardless.
    void SetPointerCaptured(bool captured);
    bool pointerCaptured() const { return pointerCaptured_; }
    /// Return the captured mouse's movement this frame in pixels (y up).
    Vec2 lookDelta() const { return lookDelta_; }

  private:
    void ReadSdlEvents();
    void ReadViewerEvent(const SDL_Event& ev);
    void Apply(const InputEvent& e);
    Touch* FindTouch(int id);
    int FingerSlot(int64_t sdlFinger, bool create);

    Window* window_ = nullptr;
    std::unique_ptr<GamePad> pad_;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> applied_;
    std::vector<Key> viewerKeys_;
    bool windowDrivesGame_ = true;
    std::vector<Touch> touches_;
    std::vector<Key> keysDown_;
    std::vector<Key> keysHeld_;
    std::array<float, SDL_CONTROLLER_AXIS_MAX> padAxes_{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> padHeld_{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> padDown_{};
    bool padUsed_ = false;
    bool pointerCaptured_ = false;
    Vec2 lookDelta_{0, 0};
    std::vector<int64_t> fingerSlots_;  // SDL finger id per touch id, -1 when free
    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pointerHeld_ = false;
    bool focusLost_ = false;
    Vec2 pointerPosition_{0, 0};
};

/// Feeds scripted events into Input on the frames they are scheduled for.
class ScriptedInput : public FrameSystem {
  public:
    explicit ScriptedInput(Input& input) : input_(&input) {}
    int order() const override { return -150; }  // before Input applies its queue
    void BeginFrame(const Time& time) override;

    /// Schedule `event` for frame `frame` (the engine's frame count, 1 = the first frame).
    void At(uint64_t frame, const InputEvent& event);
    /// Schedule a press of the primary pointer.
    void Press(uint64_t frame, Vec2 position) {
        At(frame, {InputEvent::Kind::PointerDown, 0, position});
    }
    /// Schedule a drag of the primary pointer to `position`.
    void MoveTo(uint64_t frame, Vec2 position) {
        At(frame, {InputEvent::Kind::PointerMove, 0, position});
    }
    /// Schedule a release of the primary pointer at `position`.
    void Release(uint64_t frame, Vec2 position) {
        At(frame, {InputEvent::Kind::PointerUp, 0, position});
    }
    /// Schedule a key press.
    void PressKey(uint64_t frame, Key key) { At(frame, {InputEvent::Kind::KeyDown, 0, {}, key}); }
    /// Schedule a key release.
    void ReleaseKey(uint64_t frame, Key key) { At(frame, {InputEvent::Kind::KeyUp, 0, {}, key}); }
    /// Return whether every scheduled event has been delivered.
    bool finished() const { return next_ >= script_.size(); }

  private:
    struct Entry {
        uint64_t frame;
        InputEvent event;
    };
    Input* input_;
    std::vector<Entry> script_;
    size_t next_ = 0;
};

}  // namespace rg
