/*
 * Turns a run into replay files: BeginFrame adds each frame to one growing packed store, and
 * EndFrame writes a file on a worker thread when a try's result settles. The frames are kept from
 * the run's start, so a file holds the lead-up as well as the try, which is marked by its start
 * frame. One write is in progress at most: Flush waits for it and brings its error back to the
 * calling thread. Once a frame cannot be recorded, later frames and tries are skipped.
 */
#include "app/ReplayRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace rg::app {
namespace {

// Files are named by the wall-clock moment they were written, so they sort oldest first.
std::string FileName(int level, int count) {
    // UTC keeps the order when local time shifts. The zero-padded milliseconds and count separate
    // files of the same second: count 7 at 45 ms puts "-045-07" after the stamp.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return fmt::format("{}-{:03d}-{:02d}-level-{}.rgreplay", stamp, millis, count % 100, level);
}

// With 23 replays and 20 kept, i + 20 < 23 holds for i = 0, 1 and 2, so the three oldest names go.
// Files with another extension are left alone, and one that cannot be removed does not stop the
// rest.
void KeepNewest(const std::filesystem::path& folder, size_t kept) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() == ".rgreplay") {
            files.push_back(entry.path());
        }
    }
    if (files.size() <= kept) {
        return;
    }
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + kept < files.size(); ++i) {
        std::filesystem::remove(files[i], error);
    }
}

}  // namespace

ReplayRecorder::ReplayRecorder(Engine& engine, Replay start, std::filesystem::path folder,
                               bool fixedClock)
    : engine_(engine),
      start_(std::move(start)),
      folder_(std::move(folder)),
      fixedClock_(fixedClock),
      tally_(engine) {
    // The frames live in frames_ alone; start_ is copied for every file, so it stays a bare
    // header.
    start_.frames.clear();
}

ReplayRecorder::~ReplayRecorder() {
    Flush();
}

void ReplayRecorder::Flush() {
    // get() leaves the future invalid, so a second Flush in a row has nothing to wait for.
    if (writing_.valid()) {
        // The worker only reports; the log is written from the frame loop's thread alone.
        if (const std::string problem = writing_.get(); !problem.empty()) {
            log::Warn("the replay of a try was not written: {}", problem);
        }
    }
}

void ReplayRecorder::BeginFrame(const Time& /*time*/) {
    if (failed_) {
        return;
    }
    ReplayFrame frame;
    // A length of 0 marks a fixed-clock frame, so a measured one is raised to at least 1 to stay
    // distinct.
    frame.micros = fixedClock_ ? 0 : std::max<uint32_t>(micros_, 1);
    if (const Screen* screen = engine_.GetSystem<Screen>()) {
        const auto w = static_cast<uint32_t>(screen->width());
        const auto h = static_cast<uint32_t>(screen->height());
        // The size is stored only when it changes; Resume reads a width of 0 as "same as before".
        if (w != width_ || h != height_) {
            frame.width = width_ = w;
            frame.height = height_ = h;
        }
    }
    if (const Input* input = engine_.GetSystem<Input>()) {
        frame.events = input->applied();
    }
    if (frame.events.size() > Replay::kMaxEventsPerFrame || frameCount_ >= Replay::kMaxFrames) {
        log::Warn("this run is no longer recorded: a frame holds more input than a replay keeps");
        failed_ = true;
        return;
    }
    frames_.Append(frame);
    ++frameCount_;
}

void ReplayRecorder::EndFrame(const Time& time) {
    if (failed_) {
        return;
    }
    // BeginFrame has already added this frame, so the file includes the one that settled the
    // result.
    if (std::optional<std::string> result = tally_.Update(time)) {
        Write(*result);
    }
}

Replay ReplayRecorder::Session(const Time& /*time*/) const {
    Replay session = DecodeReplay(
        [&] {
            // Encoding and decoding again unpacks the stored frames into a Replay's own list.
            // After 500 frames the try starts at frame 500; with none recorded it starts at 1.
            Replay header = start_;
            header.tryStartFrame = std::max<uint32_t>(frameCount_, 1);
            header.tryLevel = tally_.tryLevel() != 0 ? tally_.tryLevel() : 100001;
            return EncodeReplay(
                header, [this](const auto& part) { frames_.ForEachPart(part); }, frameCount_,
                frames_.bytes());
        }(),
        "the run so far");
    return session;
}

void ReplayRecorder::Resume(const Replay& session) {
    start_ = session;
    start_.frames.clear();
    frames_.Clear();
    for (const ReplayFrame& f : session.frames) {
        frames_.Append(f);
        // The last size found is the one in force at the end, so the next BeginFrame records a
        // size only if the screen differs from it.
        if (f.width != 0) {
            width_ = f.width;
            height_ = f.height;
        }
    }
    frameCount_ = static_cast<uint32_t>(session.frames.size());
}

bool ReplayRecorder::WriteUnfinished(const Time& time) {
    if (failed_ || !tally_.inTry()) {
        return false;
    }
    Write(tally_.UnfinishedLine(time));
    return true;
}

void ReplayRecorder::Write(const std::string& result) {
    Replay replay = start_;
    replay.tryStartFrame = static_cast<uint32_t>(tally_.tryStartFrame());
    replay.tryLevel = tally_.tryLevel();
    replay.result = result;
    const std::filesystem::path file = folder_ / FileName(replay.tryLevel, written_++);
    // Set before the worker starts: the path may name a file that is not on disk until Flush
    // returns.
    lastFile_ = file;
    Flush();  // one write at a time, in order
    // The worker packs the frames so far straight to the file (the full blocks shared, a copy
    // of the open one); the loop goes on recording meanwhile.
    writing_ =
        std::async(std::launch::async,
                   [replay = std::move(replay), frames = frames_, count = frameCount_,
                    folder = folder_, file]() -> std::string {
                       try {
                           std::filesystem::create_directories(folder);
                           SaveReplayFile(
                               replay, [&frames](const auto& part) { frames.ForEachPart(part); },
                               count, frames.bytes(), file);
                           // Runs after the save, so the new file counts among those kept, and a
                           // save that throws removes no older replay.
                           KeepNewest(folder, kReplaysKept);
                           return {};
                       } catch (const std::exception& e) {
                           // The exception ends here as text, which Flush logs on its caller's
                           // thread.
                           return e.what();
                       }
                   });
}

}  // namespace rg::app
