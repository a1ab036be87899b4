/*
 * Composes the full message once, at construction, and keeps its parts so that callers can read
 * them separately.
 */
#include "engine/content/ContentError.h"

#include <utility>

namespace rg {

namespace {
std::string Describe(const std::string& file, SourcePos pos, const std::string& field,
                     const std::string& message) {
    // Appended piece by piece: chains of + on temporaries trip a false GCC 12 warning.
    std::string out;
    out.append(file);
    if (pos.line > 0) {
        out.append(":").append(std::to_string(pos.line));
        out.append(":").append(std::to_string(pos.column));
    }
    out.append(": ");
    if (!field.empty()) {
        out.append("field '").append(field).append("': ");
    }
    out.append(message);
    return out;
}
}  // namespace

// The base class is initialised first, so Describe reads `file` and `field` before they are moved
// from.
ContentError::ContentError(std::string file, SourcePos pos, std::string field,
                           const std::string& message)
    : std::runtime_error(Describe(file, pos, field, message)),
      file_(std::move(file)),
      pos_(pos),
      field_(std::move(field)),
      detail_(message) {}

}  // namespace rg
