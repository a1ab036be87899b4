/*
 * Writes frame timings as CSV, a header and then one row a frame, and throws once the stream
 * fails.
 */
#include "app/FrameLog.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace rg::app {

FrameLog::FrameLog(const std::string& path) : path_(path), out_(path, std::ios::trunc) {
    out_ << "frame,frame_ms,units,draws,meshes,update_ms,render_ms,ui_ms,present_ms\n";
    if (!out_) {
        throw std::runtime_error("cannot write the frame log to " + path);
    }
}

void FrameLog::Write(const FrameRecord& r) {
    // Update is the remainder: 16 ms less 6, 2 and 3 leaves 5. It stays at 0 when the parts exceed
    // the frame.
    const double update = std::max(0.0, r.frameMs - r.renderMs - r.uiMs - r.presentMs);
    char line[160];
    std::snprintf(line, sizeof line, "%ld,%.3f,%d,%d,%d,%.3f,%.3f,%.3f,%.3f\n", r.frame, r.frameMs,
                  r.units, r.draws, r.meshes, update, r.renderMs, r.uiMs, r.presentMs);
    out_ << line;
    if (!out_) {
        throw std::runtime_error("cannot write the frame log to " + path_);
    }
}

}  // namespace rg::app
