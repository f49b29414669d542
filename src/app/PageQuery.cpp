/*
 * Reads the page's query into run options, collecting a warning for a refused value. Pairs between
 * '&' signs are split, decoded and checked in the order written, so a later valid value replaces
 * an earlier one. Conflicts are settled only after the loop, when the whole query is known: a
 * replay outranks a day, and a day outranks a level or a seed.
 */
#include "app/PageQuery.h"

#include "app/ReplayStart.h"
#include "engine/input/ReplayText.h"
#include "engine/share/ReplayLink.h"
#include "engine/time/CivilDate.h"
#include "shell/LevelCatalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace huedrop::app {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-escapes and '+' as a space, as a browser writes a query; a broken escape stays as it is.
std::string decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, 'A'. The index then rests on the second digit and the
            // loop's own step passes it.
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Warnings quote what the page was given, cut short and without control characters.
std::string shown(const std::string& value) {
    std::string out;
    // The cast matters where char is signed: without it bytes from 0x80 up, as in UTF-8 text,
    // would be negative and turn into '?'.
    for (char c : value.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return value.size() > 40 ? out + "..." : out;
}

}  // namespace

PageQuery::Result PageQuery::parse(std::string_view query) {
    Result result;
    bool startAsked = false;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        // Splitting comes before decoding, so an escaped %26 or %3D stays part of its value
        // instead of cutting it.
        const std::string key = decode(pair.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1));
        auto warn = [&](const std::string& why) {
            result.warnings.push_back("?" + key + "=" + shown(value) + " is ignored: " + why);
        };
        startAsked = startAsked || key == "seed" || key == "level" || key == "daily";
        if (key == "seed") {
            std::uint64_t seed = 0;
            const bool digits = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            // 18446744073709551616 comes back as out of range rather than wrapped around to 0.
            const auto r = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (digits && r.ec == std::errc() && r.ptr == value.data() + value.size()) result.run.seed = seed;
            else warn("not a whole number from 0 to 18446744073709551615");
        } else if (key == "level") {
            if (LevelCatalogue::isLevelId(value)) result.run.level = value;
            else warn("not a level id of the catalogue: " + LevelCatalogue::idForm());
        } else if (key == "daily") {
            std::string why;
            if (engine::CivilDate::parse(value, &why)) result.run.daily = value;
            else warn("not a day of the calendar, YYYY-MM-DD: " + why);
        } else if (key == "replay") {
            try {
                engine::Replay replay = engine::ReplayText::parse(engine::ReplayLink::decode(value), "the link's replay");
                // Works on a copy because apply can set the level or day and then fail on the
                // calendar note; a refused replay must leave result.run as it was.
                RunOptions run = result.run;
                if (const std::string why = ReplayStart::apply(replay, "the link's replay", run); !why.empty()) {
                    warn(why);
                } else {
                    result.run = run;
                    result.run.replay = "link";
                    result.replay = std::move(replay);
                }
            } catch (const std::runtime_error& e) {
                warn(e.what());
            }
        } else if (key == "events") {
            if (value == "console") result.eventsToConsole = true;
            else warn("the event log goes only to the console (events=console)");
        }
    }
    if (result.run.daily && result.run.level && !result.replay) {
        // The day's play has its own level: the day wins, as a shared day's link means it.
        result.warnings.push_back("?level=" + shown(*result.run.level) + " is ignored beside ?daily=: the day's play has its own level");
        // RunSession::begin looks at the level before the day, so a level left here would be
        // played instead of the day.
        result.run.level.reset();
    }
    if (result.run.daily && result.run.seed && !result.replay) {
        result.warnings.push_back("?seed= is ignored beside ?daily=: the day's play has its own seed");
        result.run.seed.reset();
    }
    if (result.replay) {
        // The replay brings its own start: a seed or a level asked beside it gives way.
        if (startAsked)
            result.warnings.push_back("?seed=, ?level= and ?daily= are ignored beside ?replay=: the replay brings its own start");
        // Pairs after replay= may have written over its start, and apply sets a level or day only
        // when the replay names one. Both are cleared first, so a replay from the menu opens the
        // menu even with level= beside it. The seed needs no reset, as apply replaces it; the
        // answer is not read because this replay has already passed.
        result.run.level.reset();
        result.run.daily.reset();
        ReplayStart::apply(*result.replay, "the link's replay", result.run);
    }
    return result;
}

}  // namespace huedrop::app
