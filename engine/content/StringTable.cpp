/*
 * Reads the texts of one language from JSON and compares each table with the reference language's.
 * StringTable::Parse validates the document and stops at its first error by throwing.
 * CheckAgainstReference instead loads both tables through Resources and adds each difference to a
 * list, so one run shows them all. Both are registered at the end of the file, the parser under
 * the table's kind and the check under a name of its own.
 */
#include "engine/content/StringTable.h"

#include "engine/content/ContentChecker.h"
#include "engine/content/ContentError.h"
#include "engine/content/ResourceKinds.h"
#include "engine/content/Resources.h"

namespace rg {

namespace {

// The table copies its strings out of the document, so the result does not depend on the document
// staying alive.
std::shared_ptr<const StringTable> ParseResource(const JsonDocument& doc, Resources&) {
    return std::make_shared<const StringTable>(StringTable::Parse(doc));
}

// Every table has the reference table's keys, no others, and the same placeholders in each text:
// a translation that dropped "{0}" would lose the number it shows.
void CheckAgainstReference(const CheckedResource& resource, std::vector<ContentError>& problems) {
    const std::string reference =
        std::string(StringTable::kFolder) + StringTable::kReferenceLanguage;
    // The check filters by kind itself, skips comparing the reference with itself, and has nothing
    // to compare with when there is no reference table.
    if (resource.kind != StringTable::kKind || resource.path == reference ||
        !resource.resources.Exists(reference)) {
        return;
    }
    std::shared_ptr<const StringTable> base;
    std::shared_ptr<const StringTable> table;
    try {
        base = resource.resources.Load<StringTable>(reference);
        table = resource.resources.Load<StringTable>(resource.path);
    } catch (const ContentError&) {
        return;  // the broken file is reported by its own load
    }
    const JsonDocument& doc = resource.doc;
    for (const std::string& key : base->keys()) {
        const std::string* text = table->Find(key);
        if (!text) {
            // A missing key has no position of its own, so the report points at the "texts"
            // object; the other two problems point at the key itself.
            problems.emplace_back(
                doc.file(), doc.PosOf("/texts"), "texts",
                "no text for \"" + key + "\" (every table has the keys of " + reference + ")");
        } else if (PlaceholdersOf(*text) != PlaceholdersOf(*base->Find(key))) {
            // Sets are compared, so order and repeats do not matter: "{0} of {1}" matches "{1}:
            // {0}", but not "{0}". The reference lookup cannot be null here, since the key came
            // from that table.
            problems.emplace_back(doc.file(), doc.PosOf(JsonChild("/texts", key)), "texts." + key,
                                  "the placeholders differ from those of " + reference);
        }
    }
    for (const std::string& key : table->keys()) {
        if (!base->Find(key)) {
            problems.emplace_back(doc.file(), doc.PosOf(JsonChild("/texts", key)), "texts." + key,
                                  "\"" + key + "\" is not a key of " + reference);
        }
    }
}

}  // namespace

StringTable StringTable::Parse(const JsonDocument& doc) {
    const Json& root = doc.root();
    if (!root.is_object()) {
        throw ContentError(doc.file(), doc.PosOf(""), "", "a string table is a JSON object");
    }
    StringTable table;
    bool sawTexts = false;
    for (const auto& [key, value] : root.items()) {
        const std::string pointer = JsonChild("", key);
        if (key == "kind") {
            continue;
        } else if (key == "language") {
            // An empty name is refused here, which lets an empty languageName_ after the loop mean
            // that the key was absent.
            if (!value.is_string() || value.get<std::string>().empty()) {
                throw ContentError(doc.file(), doc.PosOf(pointer), key,
                                   "expected the language's name for itself, a string");
            }
            table.languageName_ = value.get<std::string>();
        } else if (key == "texts") {
            if (!value.is_object()) {
                throw ContentError(doc.file(), doc.PosOf(pointer), key,
                                   "expected an object of key: text");
            }
            for (const auto& [name, text] : value.items()) {
                if (!text.is_string()) {
                    throw ContentError(doc.file(), doc.PosOf(JsonChild(pointer, name)),
                                       "texts." + name, "expected a text (a string)");
                }
                table.texts_.emplace(name, text.get<std::string>());
            }
            // A flag is used rather than testing texts_ for emptiness, so a table with an empty
            // "texts" object still parses.
            sawTexts = true;
        } else {
            throw ContentError(doc.file(), doc.PosOf(pointer), key,
                               "unknown key (a string table has language and texts)");
        }
    }
    if (table.languageName_.empty() || !sawTexts) {
        throw ContentError(doc.file(), doc.PosOf(""), "",
                           "a string table needs \"language\" and \"texts\"");
    }
    return table;
}

const std::string* StringTable::Find(std::string_view key) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string. The returned pointer is into the map and lives no longer than the table.
    auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

std::vector<std::string> StringTable::keys() const {
    std::vector<std::string> out;
    out.reserve(texts_.size());
    for (const auto& [key, text] : texts_) {
        out.push_back(key);
    }
    return out;
}

std::set<int> PlaceholdersOf(std::string_view text) {
    std::set<int> out;
    // Written as i + 2 < size because size() - 2 would wrap around for texts shorter than two
    // characters.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        // Exactly one digit between braces counts: "Level {0}" yields 0 from the brace at index 6,
        // while "{12}" yields nothing.
        if (text[i] == '{' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == '}') {
            out.insert(text[i + 1] - '0');
        }
    }
    return out;
}

RG_REGISTER_RESOURCE_KIND(StringTable, StringTable::kKind, &ParseResource);

RG_REGISTER_CONTENT_CHECK("string tables", &CheckAgainstReference);

}  // namespace rg
