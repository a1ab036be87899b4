#pragma once
// The figures of one try, kept from what the game shows while it runs: from the frame the battle
// display opens to the moment its result window has settled (the count has run up and the reward
// box has paid out). Recording and replaying runs both keep one, so a replay can say the same
// result line as the try it plays back.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Time.h"

namespace rg {
class Engine;
class GameObject;
}  // namespace rg

namespace rg::game {
class AIBase;
}  // namespace rg::game

namespace rg::app {

class TryTally {
  public:
    /// Seconds a result window stands before its line is said: the count runs up meanwhile.
    static constexpr double kResultSettle = 1;

    explicit TryTally(Engine& engine) : engine_(engine) {}

    /// Look at the game after a frame. Returns the try's result line once, on the frame its result
    /// window has settled: "level ID won|lost SECONDS s kills K coins C hazards H hurt P weapons
    /// R/G/L" (the shares in per cent of the fight each gun was in hand: rifle, Gatling, rocket).
    std::optional<std::string> Update(const Time& time);
    /// Return the line of the try in play as it stands: "level ID unfinished SECONDS s ...".
    std::string UnfinishedLine(const Time& time) {
        CountSpentHazards();
        return Line("unfinished", time);
    }
    /// Return whether a try is being played (the battle display is or was up, no line said yet).
    bool inTry() const { return inTry_; }
    /// Return the engine frame at which the current or last try began.
    uint64_t tryStartFrame() const { return tryStartFrame_; }
    /// Return the level id of the current or last try.
    int tryLevel() const { return tryLevel_; }

  private:
    void Begin(const Time& time);
    void Watch(const Time& time);
    void CountSpentHazards();
    bool Settled(bool won, const Time& time);
    std::string Line(const char* outcome, const Time& time) const;

    Engine& engine_;
    bool inTry_ = false;
    uint64_t tryStartFrame_ = 0;
    int tryLevel_ = 0;
    double startTime_ = 0;
    std::optional<double> resultSince_;
    int kills_ = 0;
    std::vector<Ref<game::AIBase>> watched_;
    std::vector<ObjectRef> armedHazards_;
    int hazards_ = 0;
    std::array<double, 3> inHand_{};
};

}  // namespace rg::app
