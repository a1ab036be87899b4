#pragma once
// The music follows the game: the menu theme under the main menu, the fight track of the
// level's block of arenas in the fight, its tense variant once the rig is bound for the end
// node, a stinger when a result window opens. It ducks while slow motion plays and while the
// pause window is open. Tracks are text scores in content/Music (docs/content.md).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/MidiScore.h"
#include "game/contracts/WinName.h"

namespace rg::game::UI {

class MusicDirector : public Component {
    RG_COMPONENT(MusicDirector)
  public:
    /// Music loudness while the pause window is open, of the music channel's.
    static constexpr float kPausedDuck = 0.35f;
    /// Music loudness while slow motion plays.
    static constexpr float kSlowMotionDuck = 0.5f;
    /// Levels per block of arenas that share a fight track.
    static constexpr int kLevelsPerBlock = 10;
    /// Fight tracks: "fight1" to "fight<kFightTracks>".
    static constexpr int kFightTracks = 4;

    /// Return the fight track of level `levelId` ("fight1" for 100001 to 100010, ...).
    static std::string FightTrackOf(int levelId);
    /// Return the name of every track the director plays ("Music/<name>" each).
    static std::vector<std::string> TrackNames();
    /// Return the score of track `name` made into MIDI ("Music/<name>"), or null when it cannot
    /// be read (said once in the log).
    std::shared_ptr<const MidiSong> Song(const std::string& name);

  protected:
    void OnFrame() override;
    bool RunsWhilePaused() const override { return true; }

  private:
    std::map<std::string, std::shared_ptr<const MidiSong>> songs_;
    std::optional<WinName> lastWindow_;
};

}  // namespace rg::game::UI
