#pragma once
// The game window and its OpenGL 3.3 core context.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct SDL_Window;

namespace rg {

/// A failure of the platform layer; the message carries SDL's own text.
class PlatformError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A window's place on the desktop (screen coordinates) and its size (pixels).
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

/// Return `place` moved and shrunk to lie within `screen` (its size kept where it fits).
WindowPlace ClampToScreen(WindowPlace place, const WindowPlace& screen);

/// How the window opens.
struct WindowSettings {
    std::string title = "railguard";
    int width = 540;   // pixels
    int height = 960;  // pixels
    bool vsync = true;
    bool hidden = false;  // tests render without showing the window
};

class Window {
  public:
    /// Open a window with a GL 3.3 core context; throws PlatformError with SDL's message.
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Show the frame drawn into the back buffer.
    void Present();
    /// Switch between windowed and desktop fullscreen. A switch the desktop does not grant (the
    /// surface keeps its size) falls back to the windowed size, so the frame always fills the
    /// window.
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    /// Return the drawable size in pixels (differs from the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    /// Return the size of the surface as the display server has it, in pixels, or nothing where
    /// it cannot be read (off X11 or GLX).
    std::optional<glm::ivec2> surfaceSize() const;
    /// Return drawable pixels per window coordinate (above 1 on high-density screens).
    glm::vec2 pixelScale() const;
    /// Resize the window, in pixels.
    void SetSize(int width, int height);
    /// Show `rgba` (width x height pixels, rows from the top) as the window's icon; an empty
    /// image or one whose size does not match is ignored.
    void SetIcon(int width, int height, const std::vector<uint8_t>& rgba);
    /// Return whether vsync could be turned on (the loop then needs no sleep of its own).
    bool vsync() const { return vsync_; }
    /// Turn vsync on or off; returns whether it is on afterwards.
    bool SetVsync(bool on);
    /// Move and resize the window to `place`, held within the usable area of the desktop (a
    /// place remembered on a larger desktop is pulled back onto this one); returns the place
    /// taken.
    WindowPlace MoveTo(const WindowPlace& place);
    /// Return where the window is and its size.
    WindowPlace place() const;
    /// Return the usable area of the desktop the window is on.
    WindowPlace screen() const;

  private:
    /// Wait for the surface on the display server to take the size SDL reports; return whether
    /// it did (true where the server's size cannot be read).
    bool SurfaceMatches() const;

    SDL_Window* window_ = nullptr;
    glm::ivec2 windowedSize_{0};
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace rg
