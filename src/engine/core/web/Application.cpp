#include "engine/core/Application.h"

#include <emscripten/emscripten.h>

// The page's script (app/web/page.js) knows whether leaving has somewhere to go.
// With no page around it (the unit suites under node) nobody is stranded.
EM_JS(int, huedrop_page_can_leave, (), {
    if (typeof window === 'undefined' || !Module['huedrop'] || typeof Module['huedrop'].canLeave !== 'function') return 1;
    return Module['huedrop'].canLeave() ? 1 : 0;
});

namespace engine {

bool Application::canQuit() { return huedrop_page_can_leave() != 0; }

}  // namespace engine
