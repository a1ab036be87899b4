/*
 * Gives each hit kind a fixed text; the returned pointers are string literals, so callers must not
 * free them.
 */
#include "game/contracts/HitKind.h"

namespace rg::game {

const char* HitKindName(HitKind kind) {
    switch (kind) {
        case HitKind::None:
            return "None";
        case HitKind::Body:
            return "Body";
        case HitKind::Head:
            return "Head";
        case HitKind::Kill:
            return "Kill";
        case HitKind::HeadKill:
            return "HeadKill";
    }
    // Reached only by a value outside the enumerators.
    return "None";
}

}  // namespace rg::game
