// Level records ("LevelData/<id>"), read with the game's own rules.
#include "engine/content/JsonDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/contracts/GameData.h"

// Parses the input as JSON and builds level 100001 from it; a ContentError from either step ends
// the run normally, while other exceptions escape.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    try {
        const rg::JsonDocument doc =
            rg::JsonDocument::Parse(rg::fuzz::Text(data, size), "LevelData/100001");
        (void)rg::game::GameData::LevelData::FromDocument(doc, 100001);
    } catch (const rg::ContentError&) {
    }
    return 0;
}
