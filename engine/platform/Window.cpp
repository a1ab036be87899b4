#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"

namespace rg {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw PlatformError(what + ": " + SDL_GetError());
}

// Seconds a full-screen switch may take to show on the X server (a window manager answers within
// a few frames).
constexpr Uint32 kSwitchWaitMs = 1000;

// The size of the GL surface as the X server has it, or nothing off X11 or GLX. SDL reports the
// size it asked for: on a desktop with no window manager, full screen is never granted, the
// window keeps its size, and SDL goes on reporting the screen's size.
std::optional<glm::ivec2> ServerDrawableSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    Display* display = info.info.x11.display;
    if (!display || !epoxy_has_glx(display) || !glXGetCurrentContext()) {
        return std::nullopt;
    }
    const GLXDrawable drawable = glXGetCurrentDrawable();
    unsigned width = 0, height = 0;
    if (drawable) {
        glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
        glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    }
    if (width == 0 || height == 0) {
        return std::nullopt;
    }
    return glm::ivec2(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

WindowPlace ClampToScreen(WindowPlace place, const WindowPlace& screen) {
    place.width = std::clamp(place.width, 1, std::max(1, screen.width));
    place.height = std::clamp(place.height, 1, std::max(1, screen.height));
    place.x = std::clamp(place.x, screen.x, screen.x + screen.width - place.width);
    place.y = std::clamp(place.y, screen.y, screen.y + screen.height - place.height);
    return place;
}

Window::Window(const WindowSettings& settings) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail("cannot start the video subsystem");
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!window_) {
        throw PlatformError(std::string("cannot create the window: ") + SDL_GetError());
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The text is copied before the clean-up call, which could replace SDL's error. The window
        // is destroyed by hand because a constructor that throws never runs its destructor.
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw PlatformError("cannot create an OpenGL 3.3 core context: " + error);
    }
    // True only if vsync was both asked for and accepted by the driver.
    vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    log::Info("window {}x{}, OpenGL {}, {}", settings.width, settings.height,
              reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

// The video subsystem stays up once started: shutting it down unloads the OpenGL driver, which
// saves nothing in a program that opens one window, costs a reload for each window a test opens,
// and leaves leak checkers unable to name the driver's own start-up allocations.
Window::~Window() {
    // The context goes first, while the window it was made for still exists.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

bool Window::SetVsync(bool on) {
    vsync_ = on && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) {
        SDL_GL_SetSwapInterval(0);
    }
    return vsync_;
}

WindowPlace Window::MoveTo(const WindowPlace& place) {
    const WindowPlace taken = ClampToScreen(place, screen());
    SDL_SetWindowSize(window_, taken.width, taken.height);
    SDL_SetWindowPosition(window_, taken.x, taken.y);
    return taken;
}

WindowPlace Window::place() const {
    WindowPlace p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

WindowPlace Window::screen() const {
    SDL_Rect usable{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return place();
    }
    return {usable.x, usable.y, usable.w, usable.h};
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

void Window::ToggleFullscreen() {
    int width = 0, height = 0;
    if (!fullscreen_) {
        SDL_GetWindowSize(window_, &width, &height);
        windowedSize_ = {width, height};
    }
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Warn("cannot switch fullscreen: {}", SDL_GetError());
        fullscreen_ = !fullscreen_;
        return;
    }
    if (!fullscreen_) {
        // SDL may still hold the screen's size for a window that never left its own: set the
        // windowed size again so what it reports is what is drawn.
        SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
    }
    if (!SurfaceMatches()) {
        log::Warn("full screen was not granted (no window manager answered); staying windowed");
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
        fullscreen_ = false;
    }
}

bool Window::SurfaceMatches() const {
    const Uint32 start = SDL_GetTicks();
    while (true) {
        SDL_PumpEvents();
        const std::optional<glm::ivec2> real = surfaceSize();
        if (!real || *real == drawableSize()) {
            return true;  // nothing to check against, or the surface is what SDL says
        }
        if (SDL_GetTicks() - start > kSwitchWaitMs) {
            return false;
        }
        SDL_Delay(10);
    }
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

std::optional<glm::ivec2> Window::surfaceSize() const {
    return ServerDrawableSize(window_);
}

glm::vec2 Window::pixelScale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const glm::ivec2 d = drawableSize();
    // A window 540 wide with 1080 drawable pixels gives 2. A zero size falls back to 1 instead of
    // dividing by zero.
    return {w > 0 ? float(d.x) / float(w) : 1.0f, h > 0 ? float(d.y) / float(h) : 1.0f};
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void Window::SetIcon(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        return;
    }
    // SDL copies the pixels into the window manager's property; the surface only lends them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::Warn("cannot set the window icon: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

}  // namespace rg
