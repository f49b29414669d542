/*
 * Keeps one replay text per key on disk and refuses a new one that does not beat the score written
 * in the text already there. offer checks key and size, takes the folder's lock, looks at the kept
 * text through read and scoreOf, replaces the file and then trims the folder. No score is stored
 * apart from the text, so later offers are compared with its score line, not with the number
 * passed to offer.
 */
#include "engine/prefs/BestReplays.h"

#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PosixFileOps.h"
#include "engine/prefs/PrefPlatform.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

std::filesystem::path BestReplays::beside(const std::filesystem::path& records) {
    return (records.has_parent_path() ? records.parent_path() : fs::path(".")) / "replays";
}

bool BestReplays::validKey(const std::string& key) {
    if (key.empty() || key.size() > 32) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

// The last mark counts, and its number must run straight into a newline: "note score 120" on a
// line of its own gives 120, while "120x", a number cut off at the end of the text or one too
// large for int gives none.
std::optional<int> BestReplays::scoreOf(std::string_view text) {
    const std::string_view mark = "\nnote score ";
    const std::size_t at = text.rfind(mark);
    if (at == std::string_view::npos) return std::nullopt;
    const char* begin = text.data() + at + mark.size();
    const char* end = text.data() + text.size();
    int score = 0;
    const auto r = std::from_chars(begin, end, score);
    if (r.ec != std::errc() || r.ptr == end || *r.ptr != '\n') return std::nullopt;
    return score;
}

std::optional<std::string> BestReplays::read(const std::string& key) const {
    if (!validKey(key)) return std::nullopt;
    std::error_code ec;
    const fs::path file = folder_ / (key + ".replay");
    // file_size gives the largest uintmax_t on error, so a file that cannot be measured is refused
    // like one that is too large.
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > maxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool BestReplays::has(const std::string& key) const {
    std::error_code ec;
    return validKey(key) && fs::is_regular_file(folder_ / (key + ".replay"), ec);
}

// why must not be null: each refusal writes it, then returns false through the comma operator.
bool BestReplays::offer(const std::string& key, int score, std::string_view text, std::string* why) {
    if (!validKey(key)) return *why = "\"" + key + "\" names no replay file", false;
    if (text.size() > maxBytes) return *why = "the replay is larger than one kept (" + std::to_string(maxBytes) + " bytes)", false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (!fs::is_directory(folder_, ec)) return *why = folder_.string() + " is no folder that can be made", false;
    auto ops = std::make_shared<PosixFileOps>();
    const auto lock = PrefPlatform::makeLock(ops, folder_ / "replays.lock");
    if (const auto failed = lock->acquire()) return *why = "the lock: " + failed->describe(), false;
    // Under the lock: another game may have kept a better play since this one began.
    if (const auto kept = read(key))
        if (const auto keptScore = scoreOf(*kept); keptScore && *keptScore >= score)
            return *why = "the replay kept scores " + std::to_string(*keptScore), false;
    const fs::path file = folder_ / (key + ".replay");
    if (const auto failed = AtomicFile::replace(*ops, file, text)) return *why = file.string() + ": " + failed->describe(), false;
    // The callback answers whether this play still beats a stored text: true when there is none or
    // it has no score, false on a tie.
    PrefPlatform::afterKeep(file, std::string(text), [score](const std::optional<std::string>& stored) {
        const auto storedScore = stored ? scoreOf(*stored) : std::nullopt;
        return !storedScore || *storedScore < score;
    });
    // Bounded: the replays longest untouched give way.
    std::vector<std::pair<fs::file_time_type, fs::path>> replays;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.path().extension() == ".replay" && entry.is_regular_file(ec)) replays.emplace_back(entry.last_write_time(ec), entry.path());
    if (replays.size() > std::size_t(maxKept)) {
        std::sort(replays.begin(), replays.end());
        // With 66 files i stops at 2, so the two oldest go. The file just written is spared even
        // if its time sorts it among them, which leaves one more than maxKept.
        for (std::size_t i = 0; i + maxKept < replays.size(); ++i)
            if (replays[i].second != file) fs::remove(replays[i].second, ec);
    }
    return true;
}

}  // namespace engine
