#pragma once

namespace rg::game {

/// The kinds of unit; each names its template "AI/" + name.
enum class AIType {
    AI = 0,
    Car = 1,
    AI_Big = 2,
    Friend = 3,
    Sniper = 4,
    Ballon = 5,
    Enemy_Big = 6,
    AIPig = 7,
    RushMan = 8,
    MotoBike = 9,
    Helicopter = 10,
    Enemy_Pa = 11,
    Enemy_Shell = 12,
    FuTouAI = 13,  ///< the axe man; added after the original kinds so their numbers stay
};

/// The highest AIType value.
inline constexpr int kLastAIType = 13;
/// The most units one spawner makes at once (levels use 1 to 3); more is a content error.
inline constexpr int kMaxUnitsPerSpawner = 50;

}  // namespace rg::game
