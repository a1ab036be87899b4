// Object templates: object trees, components and their fields, references, nested templates.
#include <memory>

#include "engine/content/Template.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rg::fuzz::Quiet();
    try {
        auto doc = std::make_shared<const rg::JsonDocument>(
            rg::JsonDocument::Parse(rg::fuzz::Text(data, size), "T.json"));
        (void)rg::Template::Parse(doc, rg::fuzz::Content());
    } catch (const rg::ContentError&) {
    }
    return 0;
}
