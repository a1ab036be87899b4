#pragma once
#include <cstdint>

namespace rg {

/// The frame's clock, as the frame loop keeps it. All values in seconds.
struct Time {
    /// Scaled frame time: min(real frame time, maxFrameTime) * timeScale. Inside physics-step
    /// hooks it reads the step length instead.
    double deltaTime = 0;
    /// Real frame time (0 while paused).
    double unscaledDeltaTime = 0;
    /// Real frame time, also while paused: for what goes on under the pause window (the music).
    double wallDeltaTime = 0;
    /// Sum of scaled frame times since start.
    double time = 0;
    /// Sum of real frame times since start.
    double unscaledTime = 0;
    /// Global time scale (1 = normal speed).
    double timeScale = 1;
    /// Physics step length; at or below kMinStep no step runs.
    double fixedDeltaTime = 0.02;
    /// Frames begun since start (the first frame is 1).
    uint64_t frameCount = 0;
    /// True while the game is paused: the clock stands still and the game's hooks do not run.
    bool paused = false;
    /// True while the physics-step hooks and the world step run.
    bool inPhysicsStep = false;

    /// A frame never counts for more than this much real time (a stall is not replayed).
    static constexpr double kMaxFrameTime = 1.0 / 3.0;
    /// Step lengths at or below this stop physics (time stands still).
    static constexpr double kMinStep = 1e-5;
    /// At most this many physics steps run in one frame; the rest of the time is dropped.
    static constexpr int kMaxStepsPerFrame = 8;

    /// Return the frame time a hook sees: the step length inside physics steps.
    double Delta() const { return inPhysicsStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace rg
