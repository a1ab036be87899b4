#pragma once
// The language the player reads: the string table chosen by its code ("en", "es"; the table is
// the resource "Strings/" + code), with the English table behind it. Texts in templates name a
// key (the Text component's "key" field) and code asks for texts by key, so no window holds a
// text of its own.
//
// A language without a table, or with a broken one, falls back to English with a warning. A key
// the chosen table lacks reads as the English text, and one English lacks too as the key itself,
// each with one warning (the content check keeps the shipped tables complete).
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/StringTable.h"
#include "engine/core/FrameSystem.h"

namespace rg {

class Engine;
class Resources;

class Localization : public FrameSystem {
  public:
    /// No table yet: every text reads as its key until Use.
    Localization() = default;
    /// Use the table of `language` from `resources` (see Use).
    Localization(Resources& resources, const std::string& language) { Use(resources, language); }

    /// Read the tables of `language` and of English; a language without a readable table falls
    /// back to English with a warning. Texts drawn from keys pick the change up.
    void Use(Resources& resources, const std::string& language);
    /// Return the code of the language in use ("en" after a fallback; "" before any Use).
    const std::string& language() const { return language_; }
    /// Return the code last asked for by Use (a language without a table is played in English).
    const std::string& requested() const { return requested_; }
    /// Return the language's own name for itself ("English", "Español").
    std::string languageName() const;

    /// Return the text under `key`.
    std::string Get(std::string_view key) const;
    /// Return the text under `key` with "{0}", "{1}", ... replaced by `args` in order.
    std::string Format(std::string_view key, std::initializer_list<std::string> args) const;
    /// Return a count that grows on every Use, so a text drawn from a key knows to look again.
    unsigned generation() const { return generation_; }

    /// Return the codes of the languages with a table under `resources`, sorted.
    static std::vector<std::string> Languages(const Resources& resources);
    /// Return the engine's localization, or one without tables (every text its key) when the
    /// engine has none.
    static const Localization& Of(const Engine& engine);

  private:
    std::shared_ptr<const StringTable> table_;
    std::shared_ptr<const StringTable> reference_;
    std::string language_;
    std::string requested_;
    unsigned generation_ = 0;
    mutable std::set<std::string, std::less<>> warned_;  // keys already reported missing
};

/// Return `text` with "{0}", "{1}", ... replaced by `args` in order (a placeholder without an
/// argument stays as written).
std::string FillPlaceholders(std::string_view text, std::initializer_list<std::string> args);

}  // namespace rg
