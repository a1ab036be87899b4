/*
 * Turns the stored JSON keys into display settings and back. Reading starts from the defaults and
 * replaces a value only when its key passes the check of kind and range, so one bad key never
 * costs the others. Clamped serves values that come from the running game instead: it pulls them
 * into range where reading would refuse them. Writing does no checks of its own, so settings
 * should be clamped first.
 */
#include "game/data/DisplaySettings.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Log.h"

namespace rg::game {

namespace {

void Broken(const SaveStore& store, const char* key) {
    log::Warn("Setting \"{}\" in {} is not valid; using the default", key, store.file().string());
}

// Null stands for a missing key: `out` silently keeps what the caller put there, while a value of
// another kind is reported.
void ReadBool(const SaveStore& store, const char* key, bool& out) {
    const Json value = store.LoadValue(key);
    if (value.is_boolean()) {
        out = value.get<bool>();
    } else if (!value.is_null()) {
        Broken(store, key);
    }
}

// A whole number within [low, high]; anything else keeps the default.
void ReadInt(const SaveStore& store, const char* key, int low, int high, int& out) {
    const Json value = store.LoadValue(key);
    // The range is tested on 64 bits before narrowing. 4294967326 is refused here, but cast to int
    // first it would pass as 30.
    if (value.is_number_integer() && value.get<int64_t>() >= low && value.get<int64_t>() <= high) {
        out = static_cast<int>(value.get<int64_t>());
    } else if (!value.is_null()) {
        Broken(store, key);
    }
}

// A window's place as it was written: {"x", "y", "width", "height"}, a size of at least 200 by
// 200 pixels and a place within 100,000 pixels of the desktop's origin.
std::optional<WindowPlacement> ReadWindow(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    WindowPlacement w;
    // Each row pairs a key with a pointer into `w` and its limits. One missing or bad field drops
    // the whole placement, since half a rectangle is of no use.
    for (auto [key, field, low, high] :
         {std::tuple{"x", &w.x, -100000, 100000}, std::tuple{"y", &w.y, -100000, 100000},
          std::tuple{"width", &w.width, 200, 100000},
          std::tuple{"height", &w.height, 200, 100000}}) {
        auto it = value.find(key);
        if (it == value.end() || !it->is_number_integer() || it->get<int64_t>() < low ||
            it->get<int64_t>() > high) {
            return std::nullopt;
        }
        *field = static_cast<int>(it->get<int64_t>());
    }
    return w;
}

}  // namespace

DisplaySettings ReadDisplaySettings(const SaveStore& store) {
    DisplaySettings s;
    if (const Json language = store.LoadValue("language"); language.is_string()) {
        s.language = language.get<std::string>();
    } else if (!language.is_null()) {
        Broken(store, "language");
    }
    if (const Json window = store.LoadValue("window"); !window.is_null()) {
        s.window = ReadWindow(window);
        if (!s.window) {
            Broken(store, "window");
        }
    }
    ReadBool(store, "vsync", s.vsync);
    ReadBool(store, "reduce_flashing", s.reduceFlashing);
    // Read into a local because ReadInt accepts 0 to 360, which includes 1 to 29. A stored 20
    // passes it, is reported below and leaves the default; only 0 or 30 to 360 reaches the result.
    int cap = s.frameRateCap;
    ReadInt(store, "frame_rate_cap", 0, DisplaySettings::kMaxFrameRateCap, cap);
    if (cap != 0 && cap < DisplaySettings::kMinFrameRateCap) {
        Broken(store, "frame_rate_cap");
    } else {
        s.frameRateCap = cap;
    }
    if (const Json scale = store.LoadValue("interface_scale"); scale.is_number()) {
        // Compared as a double, so the limits apply to the number as stored, before rounding to
        // float.
        const double v = scale.get<double>();
        if (v >= DisplaySettings::kMinInterfaceScale && v <= DisplaySettings::kMaxInterfaceScale) {
            s.interfaceScale = static_cast<float>(v);
        } else {
            Broken(store, "interface_scale");
        }
    } else if (!scale.is_null()) {
        Broken(store, "interface_scale");
    }
    return s;
}

DisplaySettings Clamped(DisplaySettings s) {
    // Zero means no cap and must skip the clamp, which would turn it into 30. Other values move to
    // the nearest limit: 10 becomes 30, 500 becomes 360.
    if (s.frameRateCap != 0) {
        s.frameRateCap = std::clamp(s.frameRateCap, DisplaySettings::kMinFrameRateCap,
                                    DisplaySettings::kMaxFrameRateCap);
    }
    // Must come before the clamp: NaN fails both of its comparisons and would pass through
    // unchanged.
    if (!std::isfinite(s.interfaceScale)) {
        s.interfaceScale = 1.0f;
    }
    s.interfaceScale = std::clamp(s.interfaceScale, DisplaySettings::kMinInterfaceScale,
                                  DisplaySettings::kMaxInterfaceScale);
    // Raises the size to the smallest that ReadWindow accepts; a saved width of 150 would make the
    // next read discard the placement.
    if (s.window) {
        s.window->width = std::max(s.window->width, 200);
        s.window->height = std::max(s.window->height, 200);
    }
    return s;
}

void WriteDisplaySettings(const DisplaySettings& s, Json& out) {
    out["language"] = s.language;
    out["vsync"] = s.vsync;
    out["frame_rate_cap"] = s.frameRateCap;
    out["reduce_flashing"] = s.reduceFlashing;
    out["interface_scale"] = s.interfaceScale;
    if (s.window) {
        out["window"] = Json{{"x", s.window->x},
                             {"y", s.window->y},
                             {"width", s.window->width},
                             {"height", s.window->height}};
    }
}

}  // namespace rg::game
