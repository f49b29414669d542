#pragma once

namespace engine {

/// Short buzzes of the device, where it can (a phone's browser); elsewhere it
/// says it cannot and a buzz does nothing.
class Haptics {
public:
    virtual ~Haptics() = default;
    /// True where the device vibrates.
    virtual bool available() const = 0;
    /// A buzz of about this many milliseconds (kept within 1 to 1000); nothing where unavailable.
    virtual void vibrate(int milliseconds) = 0;

    /// The one in use: the platform's, unless use() put another in its place.
    static Haptics& current();
    /// Puts `haptics` in use until called again (nullptr: the platform's); it must outlive that use.
    static void use(Haptics* haptics);
    /// The platform's own.
    static Haptics& platform();
};

}  // namespace engine
