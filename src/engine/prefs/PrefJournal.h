#pragma once

#include "engine/prefs/PrefFile.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Changes kept aside beside a record file, "<file>.unsaved-<tag>", by a player
/// that could not commit them in time: a page going away cannot wait for the lock
/// and the fresh read a commit needs, but it can store a file of its own at once.
/// Each such file holds only that player's changes (the record file's format), so
/// folding it in later applies them by the key rules, as that player's commit would
/// have, without undoing what others wrote meanwhile.
class PrefJournal {
public:
    /// Where a player tagged tag keeps its changes to file aside.
    static std::filesystem::path pathFor(const std::filesystem::path& file, std::string_view tag);
    /// The files kept aside beside file, in name order.
    static std::vector<std::filesystem::path> find(const std::filesystem::path& file);
    /// The text of a file kept aside with these changes. A removal is written as a
    /// record of its own under the key behind a NUL byte, which no game key holds. A
    /// tally's change (PrefKeyRules::Rule::addUp) is the amount added, so it is folded once:
    /// the file goes as soon as its commit is in.
    static std::string text(const PrefChanges& changes);

    struct Folded {
        bool found = false;   // there was at least one file kept aside
        bool failed = false;  // a commit failed; that file and the ones after it stay
        std::vector<std::string> notes;  // what was wrong, for warnings
    };
    /// Commits each file kept aside beside file into it and removes it once committed.
    /// A damaged one gives its well-formed records and goes, with a note.
    static Folded fold(PrefFile& file);
};

}  // namespace engine
