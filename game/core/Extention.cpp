/*
 * Moves a whole transform subtree to one physics layer by recursing through the children of each
 * transform.
 */
#include "game/core/Extention.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rg::game::Extention {

void ChangeLayer(Transform& transform, int layer) {
    transform.gameObject().SetLayer(layer);
    for (Transform* child : transform.children()) {
        ChangeLayer(*child, layer);
    }
}

}  // namespace rg::game::Extention
