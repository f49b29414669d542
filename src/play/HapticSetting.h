#pragma once

namespace huedrop {

/// The play's buzzes, as the vibration setting allows: a short one at a landing
/// that breaks blocks, a softer one when the play is over.
class HapticSetting {
public:
    // The Vibration API has no strength: a softer buzz is a briefer one.
    static constexpr int breakMilliseconds = 35;
    static constexpr int gameOverMilliseconds = 15;

    static void blocksBroke();
    static void playOver();
};

}  // namespace huedrop
