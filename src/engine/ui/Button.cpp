#include "engine/ui/Button.h"

#include "engine/ui/RunCallback.h"

namespace engine {

void Button::click() {
    // A binding may bind more handlers; index so growth cannot invalidate the walk.
    for (std::size_t i = 0; i < onClick.size(); ++i) {
        std::function<void()> handler = onClick[i];
        runCallback(handler, gameObject(), "click");
    }
}

}  // namespace engine
