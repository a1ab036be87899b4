// Behaviour-tree assets: composites, the game's tasks and their fields.
#include "engine/bt/BehaviorTreeAsset.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    try {
        const rg::JsonDocument doc = rg::JsonDocument::Parse(rg::fuzz::Text(data, size), "B.json");
        (void)rg::BehaviorTreeAsset::Parse(doc);
    } catch (const rg::ContentError&) {
    }
    return 0;
}
