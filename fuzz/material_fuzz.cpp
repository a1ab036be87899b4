// Material files: shader, colour and named floats, then applied to a material as the renderer
// would.
#include "engine/content/ResourceKinds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    static const rg::ResourceKind* kind = rg::ResourceKinds::Instance().Find("material");
    try {
        const rg::JsonDocument doc =
            rg::JsonDocument::Parse(rg::fuzz::Text(data, size), "Materials/M.json");
        const auto parsed = kind->parse(doc, rg::fuzz::Content());
        rg::Material material("M");
        static_cast<const rg::MaterialAsset*>(parsed.get())->ApplyTo(material);
    } catch (const rg::ContentError&) {
    }
    return 0;
}
