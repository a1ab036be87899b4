// Animation controllers: layers, states, key tracks and transitions.
#include "engine/anim/AnimationControllerAsset.h"
#include "fuzz/FuzzSupport.h"

// Parsing the text and building the asset share one try block, so a ContentError from either step
// still ends the input with 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    try {
        const rg::JsonDocument doc = rg::JsonDocument::Parse(rg::fuzz::Text(data, size), "A.json");
        (void)rg::AnimationControllerAsset::Parse(doc);
    } catch (const rg::ContentError&) {
    }
    return 0;
}
