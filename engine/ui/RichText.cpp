/*
 * Turns text with size tags into lines of runs, each run holding one size. ParseRichText scans
 * once, gathering plain characters until a newline or a tag recognised by MatchTag ends the run,
 * while a stack keeps the nested sizes. StripRichText joins the runs of that same parse, so both
 * agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace rg {

namespace {

/// If `s` starts with a size tag, return its length and set `size` (opening) or `closing`.
size_t MatchTag(std::string_view s, float& size, bool& closing) {
    if (s.starts_with("</size>")) {
        closing = true;
        return 7;
    }
    if (!s.starts_with("<size=")) {
        return 0;
    }
    const size_t end = s.find('>');
    if (end == std::string_view::npos) {
        return 0;
    }
    const std::string_view number = s.substr(6, end - 6);
    float value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the whole tag: "<size=20px>" stops at the p, so it returns 0 and is
    // shown as text, as are zero and negative sizes.
    if (ec != std::errc() || ptr != number.data() + number.size() || value <= 0) {
        return 0;
    }
    size = value;
    closing = false;
    return end + 1;
}

}  // namespace

std::vector<TextLine> ParseRichText(std::string_view text, float baseSize, bool rich) {
    std::vector<TextLine> lines(1);
    std::vector<float> sizes{baseSize};
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) {
            TextLine& line = lines.back();
            // Text of equal size joins the run before it, so an ignored closing tag does not split
            // a run.
            if (!line.empty() && line.back().size == sizes.back()) {
                line.back().text += pending;
            } else {
                line.push_back({pending, sizes.back()});
            }
            pending.clear();
        }
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            flush();
            lines.emplace_back();
            ++i;
            continue;
        }
        if (rich && text[i] == '<') {
            float size = 0;
            bool closing = false;
            if (const size_t n = MatchTag(text.substr(i), size, closing)) {
                // Flush before the stack changes: the pending text belongs to the size still on
                // top.
                flush();
                if (closing) {
                    if (sizes.size() > 1) {
                        sizes.pop_back();
                    }
                } else {
                    sizes.push_back(size);
                }
                i += n;
                continue;
            }
        }
        pending += text[i++];
    }
    flush();
    return lines;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextLine& line : ParseRichText(text, 1)) {
        for (const TextRun& r : line) {
            out += r.text;
        }
        out += '\n';
    }
    // Drops the newline added after the last line; the parse gives at least one line even for
    // empty text.
    out.pop_back();
    return out;
}

}  // namespace rg
