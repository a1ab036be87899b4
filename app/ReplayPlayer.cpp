/*
 * Feeds a recorded run back into the frame loop and checks how its try ends. BeginFrame hands one
 * frame's size and events to Screen and Input and moves next_ on, so on the last frame finished()
 * is already true when EndFrame runs. EndFrame then writes the result line and compares it with
 * the recorded one.
 */
#include "app/ReplayPlayer.h"

#include <fmt/format.h>

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiSystem.h"

namespace rg::app {

ReplayPlayer::ReplayPlayer(Engine& engine, Replay replay, std::ostream& out, bool badge)
    : engine_(engine), replay_(std::move(replay)), out_(out), badge_(badge), tally_(engine) {}

double ReplayPlayer::NextFrameSeconds() const {
    if (replay_.frames.empty()) {
        return 1.0 / replay_.fixedRate;
    }
    // The clamp repeats the last frame's length once next_ has passed the end.
    return replay_.FrameSeconds(replay_.frames[std::min(next_, replay_.frames.size() - 1)]);
}

void ReplayPlayer::BeginFrame(const Time& /*time*/) {
    if (finished()) {
        return;
    }
    const ReplayFrame& frame = replay_.frames[next_++];
    // Testing the width is enough for a decoded replay, as DecodeReplay refuses a size with either
    // side zero.
    if (frame.width != 0) {
        if (Screen* screen = engine_.GetSystem<Screen>()) {
            screen->SetSize(static_cast<int>(frame.width), static_cast<int>(frame.height));
        }
    }
    if (Input* input = engine_.GetSystem<Input>()) {
        for (const InputEvent& e : frame.events) {
            input->Queue(e);
        }
    }
}

void ReplayPlayer::Advance(const Time& /*time*/) {
    if (!badge_) {
        return;
    }
    if (UiSystem* ui = engine_.GetSystem<UiSystem>()) {
        const Screen* screen = engine_.GetSystem<Screen>();
        const float height = screen ? float(screen->height()) : 960.0f;
        const Localization& words = Localization::Of(engine_);
        const std::string text = paused_ ? words.Get("replay.paused")
                                 : speed_ == 1
                                     ? words.Get("replay.badge")
                                     : words.Format("replay.speed", {std::to_string(speed_)});
        // Top left, clear of the coin counter and the result windows' titles.
        ui->Label({12, height - 96, 260, 32}, text, 22, Color{1.0f, 0.35f, 0.3f, 1.0f});
    }
}

bool ReplayPlayer::unfinishedTry() const {
    // Depends on the wording of the recorded result line, spaces around the word included.
    return replay_.result.find(" unfinished ") != std::string::npos;
}

void ReplayPlayer::EndFrame(const Time& time) {
    // Called ahead of the early return, so the tally is updated on each frame, even after the line
    // is out.
    std::optional<std::string> line = tally_.Update(time);
    if (finished() && !reported_ && unfinishedTry()) {
        line = tally_.UnfinishedLine(time);  // the recording ended in the middle of the try
    }
    if (!line || reported_ || !finished()) {
        return;  // earlier tries of the run come again on the way to the recorded one
    }
    reported_ = true;
    out_ << *line << "\n";
    out_.flush();
    // The whole text must match; one differing character makes the exit code 1.
    if (*line != replay_.result) {
        log::Error("the replay went another way than the try it recorded: \"{}\"", replay_.result);
        exitCode_ = 1;
    }
}

}  // namespace rg::app
