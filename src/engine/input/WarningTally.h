#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Counts one kind of ignored input and logs it as a warning the 1st, 10th,
/// 100th... time: a flood of bad events says so without flooding the log.
class WarningTally {
public:
    explicit WarningTally(std::string what) : what_(std::move(what)) {}

    /// One more of them; detail says which, for the lines that are written.
    void note(std::string_view detail);
    std::uint64_t count() const { return count_; }

private:
    std::string what_;
    std::uint64_t count_ = 0;
    std::uint64_t nextLogged_ = 1;
};

}  // namespace engine
