#pragma once
// A table of the texts a player reads, in one language: a resource of kind "strings"
// ("Strings/en", "Strings/es", ...) mapping a key to its text. Texts may hold numbered
// placeholders, "{0}" to "{9}", that the caller fills in (Localization::Format).
//
//     { "kind": "strings", "language": "English",
//       "texts": { "main.start": "START", "hud.level": "Level {0}" } }
//
// The content check holds every table to the reference table ("Strings/en"): the
// same keys, and each text with the same placeholders as the reference's.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/JsonDocument.h"

namespace rg {

class StringTable {
  public:
    /// The resource kind.
    static constexpr const char* kKind = "strings";
    /// The folder of the tables: "Strings/" + a language's code ("en", "es").
    static constexpr const char* kFolder = "Strings/";
    /// The table every other is checked against, and the one used when a language is missing.
    static constexpr const char* kReferenceLanguage = "en";

    StringTable() = default;
    /// Read a table; throws ContentError naming the file, the position and the key.
    static StringTable Parse(const JsonDocument& doc);

    /// Return the language's own name for itself ("English", "Español").
    const std::string& languageName() const { return languageName_; }
    /// Return the text under `key`, or null when the table lacks it.
    const std::string* Find(std::string_view key) const;
    /// Return every key, sorted.
    std::vector<std::string> keys() const;
    /// Return how many keys the table holds.
    size_t size() const { return texts_.size(); }

  private:
    std::string languageName_;
    std::map<std::string, std::string, std::less<>> texts_;
};

/// Return the placeholder numbers ("{0}" is 0) a text holds.
std::set<int> PlaceholdersOf(std::string_view text);

}  // namespace rg
