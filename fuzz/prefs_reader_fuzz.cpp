// Feeds arbitrary bytes to the preference file reader and to the merge of one
// process's changes into a file other processes wrote. Beyond not crashing, it
// checks that whatever the reader keeps can be written and read back unchanged,
// and that a merge applies each change by its rule, keeps every other record it
// has room for, never goes past its cap and writes a file that reads back whole.
//
// The input is a file on disk, then optionally a 0xFF byte and the changes as a
// second file. Keys starting with '0' are declared keepGreater (a best), keys
// starting with 't' lastWriterWins; the cap is small for odd sizes so that
// crowded files are reached.

#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefKeyRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using engine::PrefChanges;
using engine::PrefFileFormat;
using engine::PrefKeyRules;

bool isBest(const std::string& key) { return !key.empty() && key[0] == '0'; }
bool isChoice(const std::string& key) { return !key.empty() && key[0] == 't'; }

void check(bool holds) {
    if (!holds) std::abort();
}

void readsBack(const std::map<std::string, int>& records) {
    const std::string text = PrefFileFormat::write(records);
    const PrefFileFormat::Result reread = PrefFileFormat::parse(text);
    check(!reread.damaged() && reread.entries == records && text.size() <= PrefFileFormat::maxFileSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\xFF');
    const std::string_view diskText = input.substr(0, split);

    const PrefFileFormat::Result parsed = PrefFileFormat::parse(input);
    check(parsed.damage.size() <= PrefFileFormat::maxDamageDetails);
    check(parsed.damaged() == (parsed.damagedLines > 0) && parsed.entries.size() <= PrefFileFormat::maxRecords);
    readsBack(parsed.entries);
    if (split == std::string_view::npos) return 0;

    // A game's view: its bests are read even past the record cap.
    const PrefFileFormat::Result disk = PrefFileFormat::parse(diskText, isBest);
    const std::map<std::string, int> changes = PrefFileFormat::parse(input.substr(split + 1)).entries;
    const PrefChanges asChanges(changes.begin(), changes.end());
    PrefKeyRules rules;
    std::size_t undeclaredChanges = 0;
    for (const auto* records : {&disk.entries, &changes})
        for (const auto& [key, value] : *records) {
            if (isBest(key)) rules.set(key, PrefKeyRules::Rule::keepGreater);
            if (isChoice(key)) rules.set(key, PrefKeyRules::Rule::lastWriterWins);
        }
    for (const auto& [key, value] : changes) undeclaredChanges += rules.declared(key) ? 0 : 1;
    const std::size_t cap = size % 2 ? 8 : PrefFileFormat::maxRecords;

    const PrefKeyRules::Merged merged = rules.merge(disk.entries, asChanges, {}, cap);
    check(merged.records.size() <= cap);
    const bool roomForOwn = rules.size() + undeclaredChanges <= cap;
    std::size_t foreignDropped = 0;
    for (const auto& [key, value] : changes) {
        const auto it = merged.records.find(key);
        if (it == merged.records.end()) {
            check(!roomForOwn);
            continue;
        }
        const auto before = disk.entries.find(key);
        const bool greater = rules.ruleFor(key) == PrefKeyRules::Rule::keepGreater && before != disk.entries.end();
        check(it->second == (greater ? std::max(before->second, value) : value));
    }
    for (const auto& [key, value] : disk.entries) {
        if (changes.count(key)) continue;
        const auto it = merged.records.find(key);
        if (it != merged.records.end()) {
            check(it->second == value);
        } else {
            check(disk.entries.size() + changes.size() > cap);
            check(!rules.declared(key) || !roomForOwn);
            foreignDropped += rules.declared(key) ? 0 : 1;
        }
    }
    check(merged.setAside == foreignDropped);
    readsBack(merged.records);
    return 0;
}
