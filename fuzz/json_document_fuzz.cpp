// The JSON document reader every content file, script and save goes through.
#include "engine/content/JsonDocument.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    try {
        const rg::JsonDocument doc = rg::JsonDocument::Parse(rg::fuzz::Text(data, size), "F.json");
        // Positions of every top-level member, through a copy (which maps them afresh).
        const rg::JsonDocument copy = doc;
        if (copy.root().is_object()) {
            for (const auto& [key, value] : copy.root().items()) {
                (void)copy.PosOf(rg::JsonChild("", key));
            }
        }
        (void)copy.root().dump();
    } catch (const rg::ContentError&) {
    }
    return 0;
}
