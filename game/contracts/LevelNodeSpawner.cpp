/*
 * Registers the node marker's scene fields and orders markers by index alone.
 */
#include "game/contracts/LevelNodeSpawner.h"

namespace rg::game {

RG_REGISTER_COMPONENT(LevelNodeSpawner, "LevelNodeSpawner") {
    t.Field("index", &LevelNodeSpawner::index);
    t.Field("isEnd", &LevelNodeSpawner::isEnd);
    t.Field("isPath", &LevelNodeSpawner::isPath);
    t.Field("Complete", &LevelNodeSpawner::Complete);
}

// Compares rather than subtracts, so extreme indices cannot overflow; index 2 against 5 gives -1.
int LevelNodeSpawner::CompareTo(const LevelNodeSpawner& other) const {
    return index < other.index ? -1 : (index == other.index ? 0 : 1);
}

// Gives the same order as CompareTo.
int LevelNodeSpawner::Compare(const LevelNodeSpawner& x, const LevelNodeSpawner& y) {
    return x.index > y.index ? 1 : (x.index == y.index ? 0 : -1);
}

}  // namespace rg::game
