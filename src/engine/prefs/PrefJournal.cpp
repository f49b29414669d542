/*
 * Stores uncommitted preference changes in side files next to the record file and later merges
 * them back in. text turns a change set into file content, with marker keys for removals and for
 * the amounts format, and fold decodes the same markers. fold walks the paths from find in order
 * and gives each its own commit, whose first callback parses the side file into changes and whose
 * second gets rid of it. Both must agree on the markers, or a removal or tally would be misread.
 */
#include "engine/prefs/PrefJournal.h"

#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/RegularFile.h"

#include <algorithm>
#include <fstream>
#include <cstdint>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view tagMark = ".unsaved-";
// Built by count because the literal "\0" would convert to an empty string, and every key starts
// with that.
const std::string removedMark(1, '\0');
// Present in every file kept aside since tallies carry the amounts added rather than totals.
const std::string amountsMark = std::string(2, '\0') + "amounts";

}  // namespace

std::filesystem::path PrefJournal::pathFor(const std::filesystem::path& file, std::string_view tag) {
    std::filesystem::path aside = file;
    // += appends to the file name itself, where / would make a child path: "scores" with tag "7"
    // gives "scores.unsaved-7". The tag must not be empty, since find skips a bare prefix.
    aside += std::string(tagMark) + std::string(tag);
    return aside;
}

std::vector<std::filesystem::path> PrefJournal::find(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = file.filename().string() + std::string(tagMark);
    // A bare file name has an empty parent path, which cannot be iterated, so the current folder
    // stands in.
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::error_code ec;
    // Errors end the loop instead of throwing: an unreadable folder gives an empty list, a failure
    // midway the paths found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) found.push_back(it->path());
    }
    // Directory order is unspecified. Sorting fixes which side file is folded last, and so whose
    // value stays for a lastWriterWins key.
    std::sort(found.begin(), found.end());
    return found;
}

std::string PrefJournal::text(const PrefChanges& changes) {
    std::map<std::string, int> records{{amountsMark, 1}};
    for (const auto& [key, change] : changes) {
        // Tests whether a value is present, not whether it is zero: a change to 0 is stored as 0,
        // and only an empty optional becomes a removal.
        if (change) records[key] = *change;
        else records[removedMark + key] = 0;
    }
    return PrefFileFormat::write(records);
}

PrefJournal::Folded PrefJournal::fold(PrefFile& file) {
    Folded folded;
    const std::shared_ptr<PrefFileOps> ops = PrefFileOps::posix();
    for (const std::filesystem::path& aside : find(file.file())) {
        folded.found = true;
        // Read and removed under the lock: two games starting at once must not both fold one file.
        const auto read = [&]() -> std::optional<PrefChanges> {
            const RegularFile::Read read = RegularFile::read(*ops, aside, PrefFileFormat::maxFileSize);
            if (read.kind == RegularFile::Read::Kind::missing) return std::nullopt;  // folded by another game
            if (read.kind != RegularFile::Read::Kind::ok) {
                // Not a file the game made (a folder, a FIFO) or not readable: it is left alone and not read again.
                folded.notes.push_back("prefs: " + aside.string() + " (records kept aside) cannot be read; it is left as it is");
                return std::nullopt;
            }
            PrefChanges changes;
            const PrefFileFormat::Result parsed = PrefFileFormat::parse(read.text);
            const bool amounts = parsed.entries.count(amountsMark) > 0;
            std::map<std::string, int> disk;
            // Only files without the amounts mark need the current records, to turn whole tallies
            // into differences.
            if (!amounts) disk = file.load().records;
            for (const auto& [key, value] : parsed.entries) {
                // Must come before the removal test: this mark also starts with a NUL and would be
                // taken for a removed key.
                if (key == amountsMark) continue;
                if (key.rfind(removedMark, 0) == 0) {
                    changes[key.substr(removedMark.size())] = std::nullopt;
                } else if (amounts || file.rules().ruleFor(key) != PrefKeyRules::Rule::addUp) {
                    // Passed on unmerged; the key's rule is applied when the change is merged into
                    // the records.
                    changes[key] = value;
                } else if (const auto it = disk.find(key); it == disk.end() || it->second < value) {
                    // An older game kept its tally whole: only what the file lacks of it is added.
                    changes[key] = int(std::int64_t(value) - (it == disk.end() ? 0 : it->second));
                }
            }
            if (parsed.damaged() || read.tooBig)
                folded.notes.push_back("prefs: " + aside.string() + " (records kept aside) was damaged; its " +
                                       std::to_string(changes.size()) + " well-formed records are taken");
            return changes;
        };
        const PrefFile::Committed done = file.commit(read, [&] {
            std::error_code ec;
            // remove returns false both for a file already gone and for a failed removal; exists
            // tells the two apart.
            if (std::filesystem::remove(aside, ec) || !std::filesystem::exists(aside, ec)) return;
            // Left in place its amounts would be added at every start: emptied, it adds nothing.
            std::ofstream emptied(aside, std::ios::binary | std::ios::trunc);
            // Not zero bytes: the amounts mark is still written, so a later fold finds the file
            // but gets no changes from it.
            emptied << text({});
            // Closed before the check so that an error in flushing the buffer shows in the stream
            // state.
            emptied.close();
            if (!emptied)
                folded.notes.push_back("prefs: " + aside.string() +
                                       " (records kept aside) is in the records now but cannot be removed or emptied; "
                                       "remove it, or its tallies are added again at the next start");
        });
        for (const std::string& note : done.notes) folded.notes.push_back(note);
        // A failure after the replace does not count here, as the changes are in the file by then.
        // Otherwise folding stops, so this side file and the later ones keep their order for the
        // next try.
        if (done.failure && !done.replaced) {
            folded.failed = true;
            folded.notes.push_back("prefs: the records kept aside in " + aside.string() + " could not be written to " +
                                   file.file().string() + " (" + done.step + ": " + done.failure->describe() +
                                   "); they stay there for the next try");
            return folded;
        }
    }
    return folded;
}

}  // namespace engine
