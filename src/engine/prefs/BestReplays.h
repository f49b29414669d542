#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The replays of the best plays, one a record key, as "<key>.replay" files in
/// a folder beside the records. A replay replaces the one kept only when its
/// score is greater, under a lock the games on that folder share, written
/// atomically; one larger than maxBytes is not kept, and past maxKept files
/// the longest untouched go.
class BestReplays {
public:
    static constexpr std::size_t maxBytes = 1u << 20;
    static constexpr int maxKept = 64;

    explicit BestReplays(std::filesystem::path folder) : folder_(std::move(folder)) {}
    /// The folder beside a record file: "<its folder>/replays".
    static std::filesystem::path beside(const std::filesystem::path& records);

    /// Keeps text as key's best when score beats the kept one's (or none is kept).
    /// True when kept; false with why (a worse score says so too).
    bool offer(const std::string& key, int score, std::string_view text, std::string* why);
    /// The replay kept for key, if any.
    std::optional<std::string> read(const std::string& key) const;
    /// Whether one is kept for key, without reading it.
    bool has(const std::string& key) const;
    /// The score a replay's "note score" line gives.
    static std::optional<int> scoreOf(std::string_view text);
    /// Keys of files: letters, digits, '-' and '_', 1 to 32 of them.
    static bool validKey(const std::string& key);

private:
    std::filesystem::path folder_;
};

}  // namespace engine
