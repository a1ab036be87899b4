#pragma once
// A parsed JSON file that remembers where each value came from, so errors can name a line and
// column. Positions are looked up by JSON pointer ("/children/0/name"); for an object member the
// position is that of its key, for an array element that of the element. Each value's position is
// kept against the value itself, not against a pointer string, so memory stays proportional to the
// number of values however deep they sit: one address and one position each, in a sorted list
// (a level's scene file has tens of thousands of values).
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentError.h"

namespace rg {

using Json = nlohmann::json;

/// Deepest nesting of arrays and objects any JSON input may have. Content and saves need a
/// handful of levels; the bound keeps every recursive reader and writer of a document safe.
inline constexpr int kMaxJsonDepth = 256;

class JsonDocument {
  public:
    JsonDocument() = default;
    JsonDocument(const JsonDocument& other);
    JsonDocument& operator=(const JsonDocument& other);
    JsonDocument(JsonDocument&&) noexcept = default;
    JsonDocument& operator=(JsonDocument&&) noexcept = default;
    ~JsonDocument() = default;

    /// Parse `text`; a syntax error, a repeated key, a NUL byte or nesting deeper than
    /// kMaxJsonDepth throws a ContentError naming `file`, the line and the column.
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
    SourcePos rootPos_;
    // Every value below the root, by address, sorted by it. The containers of a parsed tree
    // never move their members again, and moving the root moves only the root, so the addresses
    // stay valid; a copy maps its own tree afresh.
    std::vector<std::pair<const Json*, SourcePos>> positions_;
};

/// Return `pointer` extended by an object key (escaped as JSON pointers require).
std::string JsonChild(const std::string& pointer, const std::string& key);
/// Return `pointer` extended by an array index.
std::string JsonChild(const std::string& pointer, size_t index);

}  // namespace rg
