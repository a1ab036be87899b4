#pragma once
// The built-in pictures an image can show: shapes drawn exactly at any size, and small icons
// for the game's windows drawn once into textures.
#include <optional>
#include <string_view>

#include "engine/render/RenderDevice.h"

namespace rg {

enum class Sprite {
    Plain,    // a filled rectangle
    Rounded,  // a rectangle with round corners
    Circle,
    Ring,
    Coin,
    Star,
    Check,
    Cross,
    Lock,
    Play,
    Rifle,
    Gatling,
    Rocket,
};

/// Return the sprite of this name ("Plain", "Coin", ...), or nothing.
std::optional<Sprite> SpriteFromName(std::string_view name);
/// Return the shape a sprite is drawn with (Texture for the icons).
SpriteShape ShapeOf(Sprite sprite);
/// Draw an icon sprite into a white-on-transparent RGBA image of `size` x `size` pixels.
PixelImage RasterizeIcon(Sprite sprite, int size = 64);

}  // namespace rg
