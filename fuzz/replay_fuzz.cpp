// Replay files: the header and the packed body as given, and (when the first byte is odd) the
// rest of the input packed as a body behind a good header, so the body's reader is reached too.
#include <zlib.h>

#include <string>

#include "app/Replay.h"
#include "fuzz/FuzzSupport.h"

namespace {

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(v >> (8 * i)));
    }
}

std::string WithGoodHeader(const std::string& body) {
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(body.data()), static_cast<uLong>(body.size()), 1);
    packed.resize(size);
    std::string file = "RGREPLAY";
    Put32(file, rg::app::Replay::kVersion);
    Put32(file, static_cast<uint32_t>(packed.size()));
    Put32(file, static_cast<uint32_t>(body.size()));
    return file + packed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    const std::string text = rg::fuzz::Text(data, size);
    const bool asBody = size > 0 && (data[0] & 1);
    try {
        (void)rg::app::DecodeReplay(asBody ? WithGoodHeader(text.substr(1)) : text, "try.rgreplay");
    } catch (const rg::app::ReplayError&) {
    }
    return 0;
}
