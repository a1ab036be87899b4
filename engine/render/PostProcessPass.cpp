/*
 * Registers the pass's material name as a content field.
 */
#include "engine/render/PostProcessPass.h"

namespace rg {

RG_REGISTER_COMPONENT(PostProcessPass, "PostProcessPass") {
    t.Field("material", &PostProcessPass::materialName);
}

}  // namespace rg
