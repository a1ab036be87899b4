#pragma once
// Writing a live object tree back out as template JSON (what a layout tool saves). Reference
// fields are written as paths from `root`; references that leave the tree are written as null.
#include "engine/content/JsonDocument.h"
#include "engine/core/GameObject.h"

namespace rg {

/// Return the template JSON of `root` and its descendants. Components of unregistered types are
/// left out.
Json WriteObjectTree(const GameObject& root);

}  // namespace rg
