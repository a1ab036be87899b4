#pragma once
// A parsed JSON file that remembers where each value came from, so errors can name a line and
// column. Positions are keyed by JSON pointer ("/children/0/name"); for an object member the
// position is that of its key, for an array element that of the element.
#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>

#include "engine/content/ContentError.h"

namespace rg {

using Json = nlohmann::json;

class JsonDocument {
  public:
    /// Parse `text`; a syntax error or a repeated key throws a ContentError naming `file`, the
    /// line and the column.
    static JsonDocument Parse(const std::string& text, std::string file);

    /// Return the file name errors should carry.
    const std::string& file() const { return file_; }
    /// Return the root value.
    const Json& root() const { return root_; }
    /// Return the position of the value at a JSON pointer, or {} when unknown.
    SourcePos PosOf(const std::string& pointer) const;

    /// Return the line and column of a byte offset in `text`.
    static SourcePos PosOfOffset(const std::string& text, size_t offset);

  private:
    std::string file_;
    Json root_;
    std::unordered_map<std::string, SourcePos> positions_;
};

/// Return `pointer` extended by an object key (escaped as JSON pointers require).
std::string JsonChild(const std::string& pointer, const std::string& key);
/// Return `pointer` extended by an array index.
std::string JsonChild(const std::string& pointer, size_t index);

}  // namespace rg
