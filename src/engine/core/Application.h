#pragma once

namespace engine {

/// Application control: a quit request is honoured by the frame loop at the end of the frame.
class Application {
public:
    static void quit();
    static bool quitRequested();
    static void resetQuit();
    /// False where quitting would leave the player on nothing (a web page with no
    /// earlier page to go back to): the caller stays where it is instead.
    static bool canQuit();
};

}  // namespace engine
