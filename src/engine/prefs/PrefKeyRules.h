#pragma once

#include "engine/prefs/PrefChanges.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace engine {

/// The keys a game declares as its own, and how a change of each is merged
/// into a record file that other processes write too. The engine knows no
/// game rule: the game sets them where it opens the store.
class PrefKeyRules {
public:
    enum class Rule {
        lastWriterWins,  // the value this process wrote replaces the one on disk
        keepGreater,     // the greater of the value on disk and this process's value (a best score)
        addUp,           // a tally: the change is what this process added since its last hand-over,
                         // and goes on top of what is on disk, so that no game's count is lost
    };

    /// Declares key as the game's own, merged by rule. Declared keys always have room in the file.
    void set(const std::string& key, Rule rule);
    /// Every key that starts with prefix merges by rule (keys of one kind without a fixed
    /// list, such as one a day); such keys are not declared, so they take room like any other.
    void setPrefix(const std::string& prefix, Rule rule);
    /// The rule of key: its own, else its longest declared prefix's; lastWriterWins otherwise.
    Rule ruleFor(const std::string& key) const;
    bool declared(const std::string& key) const { return rules_.count(key) > 0; }
    std::size_t size() const { return rules_.size(); }

    /// newer applied on top of older, key by key, for changes not yet committed: an added
    /// amount joins the one before it (after a removal it is dropped: the removal stands),
    /// any other change (a removal too) replaces it.
    void combine(PrefChanges& older, const PrefChanges& newer) const;
    /// older with newer on top (see combine): what is left to commit after a failed try
    /// (older) and what was handed over meanwhile (newer).
    PrefChanges combined(PrefChanges older, const PrefChanges& newer) const {
        combine(older, newer);
        return older;
    }
    /// changes without the amounts added (addUp): what a commit that reached the file
    /// must still retry, since the amounts are in the file already.
    PrefChanges withoutAdded(PrefChanges changes) const;

    struct Merged {
        std::map<std::string, int> records;
        std::size_t setAside = 0;  // foreign keys left out for want of room
    };
    /// disk with changes applied by each key's rule (a removal takes the key out, whatever
    /// the rule; an added amount saturates at the ends of int). Past cap keys, foreign keys (neither
    /// declared nor in own or changes) give way, the last in key order first, until there is
    /// room for every declared key and every own key, present or not.
    Merged merge(const std::map<std::string, int>& disk, const PrefChanges& changes,
                 const std::set<std::string>& own, std::size_t cap) const;

private:
    std::map<std::string, Rule> rules_;
    std::map<std::string, Rule> prefixes_;
};

}  // namespace engine
