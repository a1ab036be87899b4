/*
 * Chooses music from the state of the game, polled on each frame. OnFrame looks up which window is
 * current, requests the matching track through Song, which loads and caches scores by name, and
 * then sets the loudness. Menu and fight tracks are requested for as long as their window is
 * current, result stingers just on the frame the window changes.
 */
#include "game/ui/MusicDirector.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Music.h"
#include "game/battle/BattleController.h"
#include "game/contracts/LevelNodeSpawner.h"
#include "game/ui/UIController.h"

namespace rg::game::UI {

RG_REGISTER_COMPONENT(MusicDirector, "MusicDirector") {}

namespace {

constexpr int kFirstLevel = 100001;

// Searches the window table backwards, from window to name. The result is empty when no window is
// current or the current one isn't in the table.
std::optional<WinName> CurrentWindow() {
    const UIBase* current = UIController::Instance().currentWin.get();
    for (const auto& [name, window] : UIController::Instance().uiDic) {
        if (current && window.get() == current) {
            return name;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string MusicDirector::FightTrackOf(int levelId) {
    // Integer division groups the levels: 100010 gives 9 / 10 = 0, so "fight1", and 100011 gives
    // "fight2". The clamp keeps later levels on the last track: 100041 gives 4, cut to 3, so
    // "fight4".
    const int block = std::clamp((levelId - kFirstLevel) / kLevelsPerBlock, 0, kFightTracks - 1);
    return "fight" + std::to_string(block + 1);
}

std::vector<std::string> MusicDirector::TrackNames() {
    std::vector<std::string> names{"menu", "endnode", "win", "lose"};
    for (int track = 1; track <= kFightTracks; ++track) {
        names.push_back("fight" + std::to_string(track));
    }
    return names;
}

std::shared_ptr<const MidiSong> MusicDirector::Song(const std::string& name) {
    if (const auto it = songs_.find(name); it != songs_.end()) {
        return it->second;
    }
    // The empty entry goes in before loading. A failed load therefore leaves null in the cache,
    // and later frames get that null back without reading the file or logging again.
    std::shared_ptr<const MidiSong>& song = songs_[name];
    const std::string path = "Music/" + name;
    try {
        Resources* resources = engine().GetSystem<Resources>();
        if (!resources) {
            return nullptr;
        }
        song = std::make_shared<const MidiSong>(
            ScoreToMidi(resources->LoadText(path), path + ".score"));
    } catch (const std::exception& e) {
        log::Error("music: track \"{}\" cannot be played: {}", name, e.what());
    }
    return song;
}

void MusicDirector::OnFrame() {
    Audio* audio = engine().GetSystem<Audio>();
    if (!audio) {
        return;
    }
    Music* music = &audio->music();
    const std::optional<WinName> window = CurrentWindow();
    // Compared with the previous frame's window, so a stinger starts once per opening and doesn't
    // restart while the window stays up.
    const bool opened = window != lastWindow_;
    lastWindow_ = window;
    const auto loop = [&](const std::string& name) {
        if (auto song = Song(name)) {
            music->Play(name, std::move(song), true);
        }
    };
    const auto stinger = [&](const std::string& name) {
        if (auto song = Song(name)) {
            music->Play(name, std::move(song), false, false);
        }
    };
    if (window == WinName::MainUI) {
        loop("menu");
    } else if (window == WinName::PlayUI) {
        const auto& battle = Battle::BattleController::Instance();
        const LevelNodeSpawner* node = battle.currentNode.get();
        loop(node && node->isEnd ? "endnode" : FightTrackOf(battle.currentLevel.id));
    } else if (window == WinName::WinUI && opened) {
        stinger("win");
    } else if (window == WinName::LoseUI && opened) {
        stinger("lose");
    }
    const bool slowMotion = engine().timeScale() < 0.99;
    // Pausing takes precedence over slow motion, so the two reductions don't multiply. Setting the
    // value each frame also brings back full loudness once both have ended.
    music->SetDuck(engine().paused() ? kPausedDuck : slowMotion ? kSlowMotionDuck : 1.0f);
}

}  // namespace rg::game::UI
