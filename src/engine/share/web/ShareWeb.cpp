#include "engine/share/Share.h"

#include <emscripten.h>

namespace engine {
namespace {
// 2: the share sheet, 1: the clipboard, 0: neither. The sheet's answer comes
// later and only the player sees it: a dismissed sheet is no failure.
EM_JS(int, huedrop_share, (const char* text, const char* query), {
    const words = UTF8ToString(text);
    const q = UTF8ToString(query);
    const url = q ? location.origin + location.pathname + "?" + q : "";
    if (typeof navigator.share === "function") {
        try {
            Promise.resolve(navigator.share(url ? {title : "Huedrop", text : words, url : url} : {title : "Huedrop", text : words}))
                .catch(function() {});
            return 2;
        } catch (e) {
        }
    }
    if (navigator.clipboard && typeof navigator.clipboard.writeText === "function") {
        Promise.resolve(navigator.clipboard.writeText(url ? words + url : words)).catch(function() {});
        return 1;
    }
    return 0;
});
}  // namespace

bool Share::sendsLinks() { return true; }

Share::Outcome Share::hand(const Message& message) {
    const int via = huedrop_share(message.text.c_str(), message.query.c_str());
    Outcome outcome;
    outcome.ok = via != 0;
    outcome.said = via == 2 ? "Shared" : via == 1 ? "Link copied" : "This browser cannot share";
    return outcome;
}

}  // namespace engine
