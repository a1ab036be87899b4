#pragma once
// The window's icon: data/icons/railguard-64.png, built into the executable so that no install
// layout can lose it.
#include "engine/render/Png.h"

namespace rg::app {

/// Return the icon as RGBA pixels (64 x 64).
PixelImage WindowIcon();

}  // namespace rg::app
