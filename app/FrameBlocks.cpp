#include "app/FrameBlocks.h"

#include <zlib.h>

#include <new>

namespace rg::app {

void FrameBlocks::Append(const ReplayFrame& frame) {
    AppendFrame(open_, frame);
    if (open_.size() < kBlockBytes) {
        return;
    }
    // The fastest level: a block is packed on the frame loop's thread, and the file written
    // from it is packed again as a whole anyway.
    auto block = std::make_shared<Packed>();
    uLongf packedSize = compressBound(static_cast<uLong>(open_.size()));
    block->bytes.resize(packedSize);
    if (compress2(reinterpret_cast<Bytef*>(block->bytes.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(open_.data()), static_cast<uLong>(open_.size()),
                  Z_BEST_SPEED) != Z_OK) {
        throw std::bad_alloc();  // the only way it fails with a buffer of the bound's size
    }
    block->bytes.resize(packedSize);
    block->bytes.shrink_to_fit();
    block->size = open_.size();
    packedBytes_ += block->size;
    packed_.push_back(std::move(block));
    open_.clear();
}

void FrameBlocks::Clear() {
    packed_.clear();
    packedBytes_ = 0;
    open_.clear();
}

void FrameBlocks::ForEachPart(const std::function<void(std::string_view)>& part) const {
    std::string unpacked;
    for (const auto& block : packed_) {
        unpacked.resize(block->size);
        uLongf size = static_cast<uLongf>(block->size);
        if (uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &size,
                       reinterpret_cast<const Bytef*>(block->bytes.data()),
                       static_cast<uLong>(block->bytes.size())) != Z_OK ||
            size != block->size) {
            throw ReplayError("a block of the recorded frames no longer unpacks");
        }
        part(unpacked);
    }
    part(open_);
}

}  // namespace rg::app
