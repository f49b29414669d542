#pragma once

namespace engine {

/// Application control: a quit request is honoured by the frame loop at the end of the frame.
class Application {
public:
    static void quit();
    static bool quitRequested();
    static void resetQuit();
};

}  // namespace engine
