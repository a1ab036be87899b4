#pragma once
// The per-frame timing log of --frame-log: one CSV line a frame, so anyone can measure a run.
#include <fstream>
#include <string>

namespace rg::app {

/// What one frame cost. Times are wall-clock milliseconds; `frameMs` is the frame's work
/// before any sleep for the frame cap (engine frame, screenshot and buffer swap).
struct FrameRecord {
    long frame = 0;        // frames run so far, this one included
    double frameMs = 0;    // update + render + ui + present
    int units = 0;         // live registered units
    int draws = 0;         // draw calls issued by the render device
    int meshes = 0;        // mesh instances drawn (after culling, every camera)
    double renderMs = 0;   // the 3D render step (cameras, culling, submission)
    double uiMs = 0;       // the interface's render step
    double presentMs = 0;  // the buffer swap (the driver finishes the frame there)
};

class FrameLog {
  public:
    /// Open `path` and write the header; throws std::runtime_error naming the file when it
    /// cannot be written.
    explicit FrameLog(const std::string& path);
    /// Write one frame's line.
    void Write(const FrameRecord& r);

  private:
    std::string path_;
    std::ofstream out_;
};

}  // namespace rg::app
