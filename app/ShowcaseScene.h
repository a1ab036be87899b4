#pragma once
// The scene the executable shows until the game's start scene takes over: the level look (a
// floor, blocks near and far in the fog, a post-process camera) and a few widgets. Its numbers
// are public so the screenshot check can find each thing on screen.
#include "engine/math/Types.h"

namespace rg {
class Engine;
}

namespace rg::app::showcase {

inline constexpr Vec3 kCameraPosition{0, 2, -10};
inline constexpr float kFieldOfView = 60;  // degrees
inline constexpr Color kBackground{96 / 255.f, 228 / 255.f, 251 / 255.f, 1};
inline constexpr Color kFogColor{40 / 255.f, 40 / 255.f, 70 / 255.f, 1};
inline constexpr float kFogStart = 15;  // metres
inline constexpr float kFogEnd = 60;    // metres
/// A red block in clear air.
inline constexpr Vec3 kRedBlock{-2.5f, 2.5f, 2};
inline constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
/// Two white blocks of the same material: one near, one deep in the fog.
inline constexpr Vec3 kNearWhiteBlock{2.5f, 2.5f, 2};
inline constexpr float kNearBlockSize = 1.5f;  // metres
inline constexpr Vec3 kFarWhiteBlock{0, 8, 48};
inline constexpr float kFarBlockSize = 6;  // metres
inline constexpr Color kWhite{1, 1, 1, 1};
/// The title text: its colour, centre (canvas units from the canvas centre) and size.
inline constexpr Color kTitleColor{1, 0.85f, 0, 1};
inline constexpr Vec2 kTitleCentre{0, 700};
inline constexpr float kTitleSize = 140;
inline constexpr const char* kTitle = "railguard";

/// Build the scene in the engine's active scene.
void Build(Engine& engine);

}  // namespace rg::app::showcase
