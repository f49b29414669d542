/*
 * Creates the one shared Input on the first call to current().
 */
#include "engine/input/Input.h"

namespace engine {

Input& Input::current() {
    static Input input;
    return input;
}

}  // namespace engine
