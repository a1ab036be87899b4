#pragma once
// A recorded try: how the run that played it began (seed, level, save, screen, clock) and every
// input the frame loop consumed from the run's first frame to the try's settled result, frame by
// frame. Played back through the same loop, it gives the same game to the last bit: the
// simulation is deterministic in its seed, its frame times and its input.
//
// The file (".rgreplay") is a short header, then the body packed with zlib:
//   "RGREPLAY" u32 version, u32 packed size, u32 unpacked size, packed body
// Every number in the body is little-endian; counts and lengths are unsigned LEB128 varints.
// docs/replays.md describes the fields.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Input.h"

namespace rg::app {

/// A replay file that cannot be read: names the file, the byte and what is wrong.
class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What one frame of the loop consumed.
struct ReplayFrame {
    /// The frame's length in microseconds of real time; 0 on the fixed clock.
    uint32_t micros = 0;
    /// The screen's size in pixels when it changed at this frame (0 x 0: unchanged).
    uint32_t width = 0, height = 0;
    /// The input events applied at the start of the frame, in order.
    std::vector<InputEvent> events;
};

struct Replay {
    /// Version 2 added the controls' settings; files of version 1 still play (with the
    /// default controls, the only ones there were).
    static constexpr uint32_t kVersion = 2;
    // Bounds on what a file may hold, so a hostile file cannot make the reader take all memory.
    static constexpr uint32_t kMaxUnpackedBytes = 64u << 20;
    static constexpr uint32_t kMaxFrames = 4'000'000;  // over 18 hours at 60 frames a second
    static constexpr uint32_t kMaxEventsPerFrame = 4096;
    static constexpr uint32_t kMaxTextBytes = 1u << 20;

    std::string contentFingerprint;  // of the content the try was played on
    std::string buildId;             // of the program that played it
    uint64_t seed = 0;
    int level = 0;         // the level the run was started on (0: the saved progress)
    std::string saveJson;  // the save file's values when the run began
    bool pauseOnFocusLoss = false;
    std::string controls;   // the controls' settings when the run began (JSON; empty: defaults)
    double fixedRate = 60;  // frames a second of the fixed clock (frames whose micros are 0)
    uint32_t tryStartFrame = 1;       // the frame whose start tap began the try (1-based)
    int tryLevel = 0;                 // the level id of the try
    std::string result;               // the try's result line, as the recording run printed it
    std::vector<ReplayFrame> frames;  // frame 1 first

    /// Return the seconds that frame `f` lasts: the same double in the recording and the replay.
    double FrameSeconds(const ReplayFrame& f) const {
        return f.micros == 0 ? 1.0 / fixedRate : static_cast<double>(f.micros) / 1e6;
    }
};

/// Return `seconds` rounded to whole microseconds, as a recorded frame keeps it.
uint32_t MicrosOf(double seconds);

/// Append frame `f` to `bytes` as a replay's body holds it (a recording keeps its frames so).
void AppendFrame(std::string& bytes, const ReplayFrame& f);

/// Appended frames given part by part: calls `part` with each, in order (a part need only live
/// through its call).
using FrameParts = std::function<void(const std::function<void(std::string_view)>& part)>;

/// Return the file's bytes for `replay`, whose frames are `frameCount` frames already appended to
/// `frameBytes` (replay.frames is not read).
std::string EncodeReplay(const Replay& replay, std::string_view frameBytes, uint32_t frameCount);
/// The same with the appended frames given as parts, in order (a recording's blocks).
std::string EncodeReplay(const Replay& replay, const std::vector<std::string_view>& frameParts,
                         uint32_t frameCount);
/// The same with the frames' parts handed over by `frameParts`, `frameBytes` bytes in all.
std::string EncodeReplay(const Replay& replay, const FrameParts& frameParts, uint32_t frameCount,
                         size_t frameBytes);
/// Return the file's bytes for `replay` and its frames.
std::string EncodeReplay(const Replay& replay);
/// Read a replay from `bytes`; `name` names it in errors. Throws ReplayError.
Replay DecodeReplay(const std::string& bytes, const std::string& name);
/// Read the replay file at `path` (a regular file of at most a few megabytes). Throws ReplayError.
Replay LoadReplay(const std::filesystem::path& path);
/// Write the file EncodeReplay(replay, frameParts, frameCount, frameBytes) makes to `path`
/// atomically (a temporary file, then a rename), packing it straight to the disk: nothing near
/// the file's size is held for it. Throws ReplayError.
void SaveReplayFile(const Replay& replay, const FrameParts& frameParts, uint32_t frameCount,
                    size_t frameBytes, const std::filesystem::path& path);

}  // namespace rg::app
