// Scripted-run files: steps, conditions, waits, the save content and the seed.
#include "app/Script.h"
#include "engine/content/ContentError.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    try {
        (void)rg::app::ParseScript(rg::fuzz::Text(data, size), "script.json");
    } catch (const rg::ContentError&) {
    }
    return 0;
}
