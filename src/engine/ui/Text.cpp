/*
 * Cuts a label's text into bold and regular runs in one left-to-right scan; the plain text is
 * those runs joined. The runs are cached beside a copy of their source, so an edit to the text is
 * noticed at the next call.
 */
#include "engine/ui/Text.h"

#include <string_view>

namespace engine {

const std::vector<TextRun>& Text::runs() const {
    if (runsKnown_ && runsOf_ == text) return runs_;
    constexpr std::string_view open = "<b>";
    constexpr std::string_view close = "</b>";
    std::vector<TextRun>& result = runs_;
    result.clear();
    std::string_view rest = text;
    int depth = 0;
    std::string pending;

    auto flush = [&](bool bold) {
        if (pending.empty()) return;
        // Joining equal weights means a tag pair with nothing inside does not split the text
        // around it.
        if (!result.empty() && result.back().bold == bold) result.back().text += pending;
        else result.push_back({pending, bold});
        pending.clear();
    };

    while (!rest.empty()) {
        if (rest.starts_with(open)) {
            // Flushed before depth changes: the pending text belongs to the weight before the tag.
            flush(depth > 0);
            ++depth;
            rest.remove_prefix(open.size());
        } else if (rest.starts_with(close)) {
            flush(depth > 0);
            if (depth > 0) --depth;
            rest.remove_prefix(close.size());
        } else {
            pending += rest.front();
            rest.remove_prefix(1);
        }
    }
    flush(depth > 0);
    runsOf_ = text;
    runsKnown_ = true;
    return result;
}

std::string Text::plainText() const {
    std::string plain;
    for (const TextRun& run : runs()) plain += run.text;
    return plain;
}

}  // namespace engine
