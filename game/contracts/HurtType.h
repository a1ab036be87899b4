#pragma once

namespace rg::game {

/// The cause of a hit or of a kill.
enum class HurtType {
    Bullet = 0,  ///< an ordinary hit: bullets, rockets, explosions, unit attacks
    Bomb = 1,    ///< a forced death, fatal whatever the hit points
    Head = 2,    ///< a bullet hit through a unit's head collider
    Fist = 3,    ///< knocked out by a fist trap
};

}  // namespace rg::game
