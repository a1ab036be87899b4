#pragma once
// The frames a recording holds, as a replay's body lays them out, in blocks: a block is packed
// with zlib on its own once it is full, so a long run keeps about a fifth of its frames' size,
// and the packed blocks are shared, never copied, by every copy (a worker writing a file while
// recording goes on copies only the open block).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Replay.h"

namespace rg::app {

class FrameBlocks {
  public:
    /// A block is packed once it holds this many bytes.
    static constexpr size_t kBlockBytes = 64 * 1024;

    /// Add frame `frame` after the others.
    void Append(const ReplayFrame& frame);
    /// Forget every frame.
    void Clear();
    /// Return the bytes the frames take unpacked.
    size_t bytes() const { return packedBytes_ + open_.size(); }
    /// Hand the frames' bytes to `part` in order, unpacking one block at a time. Throws
    /// ReplayError when a packed block no longer unpacks.
    void ForEachPart(const std::function<void(std::string_view)>& part) const;

  private:
    struct Packed {
        std::string bytes;
        size_t size = 0;  // unpacked
    };
    std::vector<std::shared_ptr<const Packed>> packed_;
    size_t packedBytes_ = 0;  // unpacked
    std::string open_;
};

}  // namespace rg::app
