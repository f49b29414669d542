#include "engine/prefs/PrefKeyRules.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace engine {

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
        it->second = ruleFor(key) == Rule::keepGreater ? std::max(it->second, *change) : *change;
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
