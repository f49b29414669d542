#include "engine/prefs/PrefKeyRules.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine {
namespace {

int saturatedSum(int a, int b) {
    return int(std::clamp<std::int64_t>(std::int64_t(a) + b, INT_MIN, INT_MAX));
}

}  // namespace

void PrefKeyRules::set(const std::string& key, Rule rule) { rules_[key] = rule; }

void PrefKeyRules::setPrefix(const std::string& prefix, Rule rule) { prefixes_[prefix] = rule; }

PrefKeyRules::Rule PrefKeyRules::ruleFor(const std::string& key) const {
    if (const auto it = rules_.find(key); it != rules_.end()) return it->second;
    std::size_t longest = 0;
    Rule rule = Rule::lastWriterWins;
    for (const auto& [prefix, prefixRule] : prefixes_)
        if (prefix.size() >= longest && key.compare(0, prefix.size(), prefix) == 0) {
            longest = prefix.size();
            rule = prefixRule;
        }
    return rule;
}

void PrefKeyRules::combine(PrefChanges& older, const PrefChanges& newer) const {
    for (const auto& [key, change] : newer) {
        auto [it, inserted] = older.try_emplace(key, change);
        if (inserted || ruleFor(key) != Rule::addUp) {
            it->second = change;
        } else if (it->second && change) {
            it->second = saturatedSum(*it->second, *change);
        } else if (!change) {
            it->second = std::nullopt;
        }
        // An amount added after a removal not yet committed is dropped: the removal (a reset
        // of the tally) must stand, and one change of a key cannot say "remove, then add".
    }
}

PrefChanges PrefKeyRules::withoutAdded(PrefChanges changes) const {
    for (auto it = changes.begin(); it != changes.end();)
        it = it->second && ruleFor(it->first) == Rule::addUp ? changes.erase(it) : std::next(it);
    return changes;
}

PrefKeyRules::Merged PrefKeyRules::merge(const std::map<std::string, int>& disk,
                                         const PrefChanges& changes, const std::set<std::string>& own,
                                         std::size_t cap) const {
    Merged merged{disk, 0};
    for (const auto& [key, change] : changes) {
        if (!change) {
            merged.records.erase(key);
            continue;
        }
        auto [it, inserted] = merged.records.try_emplace(key, *change);
        if (inserted) continue;
        switch (ruleFor(key)) {
            case Rule::keepGreater: it->second = std::max(it->second, *change); break;
            case Rule::addUp: it->second = saturatedSum(it->second, *change); break;
            case Rule::lastWriterWins: it->second = *change; break;
        }
    }
    if (merged.records.size() <= cap) return merged;

    // Foreign keys (neither declared nor written here) give way, and leave room for every
    // declared key and every key written here, so that one crowded file is mended once.
    std::size_t ownOnly = 0;
    for (const std::string& key : own) ownOnly += declared(key) ? 0 : 1;
    for (const auto& [key, value] : changes) ownOnly += declared(key) || own.count(key) ? 0 : 1;
    const std::size_t reserved = std::min(cap, rules_.size() + ownOnly);
    std::size_t foreignRoom = cap - reserved;
    std::vector<std::string> dropped;
    for (const auto& [key, value] : merged.records) {
        const bool foreign = !declared(key) && own.count(key) == 0 && changes.count(key) == 0;
        if (foreign && foreignRoom > 0) {
            --foreignRoom;
        } else if (foreign) {
            dropped.push_back(key);
            ++merged.setAside;
        }
    }
    for (const std::string& key : dropped) merged.records.erase(key);
    // Only a caller that writes more own keys than cap could still be over: the last give way.
    while (merged.records.size() > cap) merged.records.erase(std::prev(merged.records.end()));
    return merged;
}

}  // namespace engine
