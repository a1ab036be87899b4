#pragma once
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace rg::game {

/// Marks one point of a walking path.
class Point : public Component {
    RG_COMPONENT(Point)
  public:
    Color color{1, 0, 0, 1};  ///< shown while editing
    float size = 1;           ///< the point's range, in units
};

/// A container whose children are shown as a path while editing; no run-time behaviour.
class PathEditorView : public Component {
    RG_COMPONENT(PathEditorView)
};

}  // namespace rg::game
