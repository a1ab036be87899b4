#pragma once
// Shared set-up of the fuzz targets: a quiet log, the shipped content folder for nested
// resources, and the input as text. Every target feeds one reader with arbitrary bytes; a
// ContentError (or another refusal the reader documents) is the expected answer, anything else
// that escapes, and every sanitizer report, is a finding.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace rg::fuzz {

/// Return the input as a string of bytes.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Silence the log once (a refused input logs by design; millions of lines slow the run).
inline void Quiet() {
    static const bool done = [] {
        rg::log::Init();  // it sets its own level; turn it off after
        spdlog::default_logger()->set_level(spdlog::level::off);
        return true;
    }();
    (void)done;
}

/// Return a resource service over the shipped content, for the resources an input names.
inline Resources& Content() {
    static Resources resources;
    return resources;
}

}  // namespace rg::fuzz
