#pragma once
// Text with size spans: "Kill X <size=220>5</size>" shows the 5 at size 220. Lines break at
// '\n'; tags other than size spans are shown as written.
#include <string>
#include <string_view>
#include <vector>

namespace rg {

/// A piece of text at one size.
struct TextRun {
    std::string text;
    float size = 0;  // canvas units
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// One line of runs.
using TextLine = std::vector<TextRun>;

/// Split `text` into lines of runs at `baseSize`; with `rich` false tags are plain text. An
/// unmatched closing tag is ignored; a span left open runs to the end.
std::vector<TextLine> ParseRichText(std::string_view text, float baseSize, bool rich = true);

/// Return `text` without its size tags.
std::string StripRichText(std::string_view text);

}  // namespace rg
