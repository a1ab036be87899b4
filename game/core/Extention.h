#pragma once

namespace rg {
class Transform;
}

namespace rg::game::Extention {

/// Put the object of `transform` and every descendant, at every depth, on physics layer `layer`
/// (parent before children, children in order).
void ChangeLayer(Transform& transform, int layer);

}  // namespace rg::game::Extention
