/*
 * Registers the pointer area as a component without fields.
 */
#include "engine/ui/PointerArea.h"

namespace rg {

RG_REGISTER_COMPONENT(PointerArea, "PointerArea") {}

}  // namespace rg
