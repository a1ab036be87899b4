// Scene files: settings, roots, and the unit templates their spawners name.
#include <memory>

#include "engine/content/SceneFile.h"
#include "fuzz/FuzzSupport.h"
#include "game/level/PlayableContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    try {
        auto doc = std::make_shared<const rg::JsonDocument>(
            rg::JsonDocument::Parse(rg::fuzz::Text(data, size), "S.json"));
        (void)rg::game::UnitTemplatesOf(*doc);
        (void)rg::SceneFile::Parse(doc, rg::fuzz::Content());
    } catch (const rg::ContentError&) {
    }
    return 0;
}
