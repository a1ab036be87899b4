/*
 * Decodes the PNG bytes compiled into the program into pixels.
 */
#include "app/WindowIcon.h"

#include "app/WindowIconBytes.h"

namespace rg::app {

PixelImage WindowIcon() {
    return DecodePng(kWindowIconPng, sizeof(kWindowIconPng));
}

}  // namespace rg::app
