/*
 * Looks up interface texts by key in the chosen language, then in the reference language, and at
 * last shows the key itself. Use loads both tables and must run before Get can return real text.
 * Format fills the numbered placeholders of whatever Get returned, so a missing text passes
 * through it as its key.
 */
#include "engine/ui/Localization.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rg {

namespace {

std::string TablePath(const std::string& language) {
    return StringTable::kFolder + language;
}

// A code is a plain file name: a language named "../x" or "a/b" has no table.
bool PlainCode(const std::string& language) {
    return !language.empty() && language.size() <= 16 &&
           std::all_of(language.begin(), language.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
           });
}

std::shared_ptr<const StringTable> TryLoad(Resources& resources, const std::string& language) {
    // The code is checked before a path is built from it, so a name with dots or slashes never
    // reaches the file lookup.
    if (!PlainCode(language) || !resources.Exists(TablePath(language))) {
        return nullptr;
    }
    try {
        return resources.Load<StringTable>(TablePath(language));
    } catch (const ContentError& e) {
        // A malformed table is logged and treated like an absent one, which lets Use fall back.
        log::Warn("language: {}", e.what());
        return nullptr;
    }
}

}  // namespace

void Localization::Use(Resources& resources, const std::string& language) {
    reference_ = TryLoad(resources, StringTable::kReferenceLanguage);
    if (!reference_) {
        log::Warn("language: the English table ({}) cannot be read; texts show their keys",
                  TablePath(StringTable::kReferenceLanguage));
    }
    // The reference language shares the table already loaded.
    table_ =
        language == StringTable::kReferenceLanguage ? reference_ : TryLoad(resources, language);
    language_ = language;
    requested_ = language;
    if (!table_) {
        if (language != StringTable::kReferenceLanguage) {
            log::Warn("language \"{}\" has no readable table ({}); using English", language,
                      TablePath(language));
        }
        // From here language_ names the table in use, while requested_ keeps what was asked for.
        // If the reference is missing too, table_ stays null and Get returns keys.
        table_ = reference_;
        language_ = StringTable::kReferenceLanguage;
    }
    // Keys missing from the new tables are reported afresh, and the raised generation tells
    // holders of older texts that they are out of date.
    warned_.clear();
    ++generation_;
}

std::string Localization::languageName() const {
    return table_ ? table_->languageName() : language_;
}

std::string Localization::Get(std::string_view key) const {
    if (table_) {
        if (const std::string* text = table_->Find(key)) {
            return *text;
        }
    }
    const std::string* fallback = reference_ ? reference_->Find(key) : nullptr;
    // Each missing key is logged once per Use, not on every lookup; with no table at all, nothing
    // is logged per key.
    if ((table_ || reference_) && warned_.find(key) == warned_.end()) {
        warned_.emplace(key);
        log::Warn("language \"{}\": no text for \"{}\"{}", language_, key,
                  fallback ? "; using the English one" : "");
    }
    return fallback ? *fallback : std::string(key);
}

std::string Localization::Format(std::string_view key,
                                 std::initializer_list<std::string> args) const {
    return FillPlaceholders(Get(key), args);
}

std::vector<std::string> Localization::Languages(const Resources& resources) {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path folder = resources.root() / StringTable::kFolder;
    // With the error code, a folder that cannot be opened gives an empty list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& p = entry.path();
        if (p.extension() == ".json" && PlainCode(p.stem().string())) {
            out.push_back(p.stem().string());
        }
    }
    // Directory order is unspecified; sorting keeps the list stable.
    std::sort(out.begin(), out.end());
    return out;
}

const Localization& Localization::Of(const Engine& engine) {
    if (const Localization* own = engine.GetSystem<Localization>()) {
        return *own;
    }
    // One shared empty instance serves engines without a localization system, so callers always
    // get a valid reference.
    static const Localization keysOnly;
    return keysOnly;
}

std::string FillPlaceholders(std::string_view text, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Matches exactly one digit between braces: "{1} of {0}" with "9" and "3" gives "3 of 9",
        // while "{10}" stays as written.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' &&
            text[i + 1] <= '9') {
            const size_t n = size_t(text[i + 1] - '0');
            if (n < args.size()) {
                out += *(args.begin() + n);
                // Together with the loop's own step this skips all three characters. Inserted text
                // is not scanned again, so braces inside an argument stay literal; a number
                // without an argument is copied unchanged.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace rg
