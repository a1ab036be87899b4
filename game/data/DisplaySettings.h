#pragma once
// The settings of how the game shows itself: the language, the window, the frame pacing and the
// comfort options. Kept in settings.json beside the loudness (GameSettings), read and written
// here so each group of settings keeps its own keys. An unknown or broken value keeps its
// default with a warning.
#include <optional>
#include <string>

#include "engine/save/SaveStore.h"

namespace rg::game {

/// A window's place and size on the desktop, in screen coordinates and pixels.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

struct DisplaySettings {
    static constexpr int kMinFrameRateCap = 30;
    static constexpr int kMaxFrameRateCap = 360;
    static constexpr float kMinInterfaceScale = 0.75f;
    static constexpr float kMaxInterfaceScale = 1.25f;

    std::string language = "en";            ///< the code of the string table ("en", "es")
    std::optional<WindowPlacement> window;  ///< where the window was last; none: centred
    bool vsync = true;
    int frameRateCap = 0;         ///< frames a second at most, 0 for none
    bool reduceFlashing = false;  ///< calmer hit flash and camera shake
    float interfaceScale = 1.0f;  ///< size of the interface, kMin..kMaxInterfaceScale
    friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

/// Read the display settings from `store`; a missing key keeps its default, a broken one too
/// with a warning naming it.
DisplaySettings ReadDisplaySettings(const SaveStore& store);
/// Return `settings` with every value held within its range.
DisplaySettings Clamped(DisplaySettings settings);
/// Add the display settings' keys to `out` (an object).
void WriteDisplaySettings(const DisplaySettings& settings, Json& out);

}  // namespace rg::game
