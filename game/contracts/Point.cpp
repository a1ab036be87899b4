/*
 * Registers the path marker with its two editable fields, and the field-less PathEditorView.
 */
#include "game/contracts/Point.h"

namespace rg::game {

RG_REGISTER_COMPONENT(Point, "Point") {
    t.Field("color", &Point::color);
    t.Field("size", &Point::size);
}

RG_REGISTER_COMPONENT(PathEditorView, "PathEditorView") {}

}  // namespace rg::game
