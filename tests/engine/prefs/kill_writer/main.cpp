// Writes rising records through the real preference store, frame after frame
// (a frame every half millisecond of real time), with changes paced at one
// hand-over per INTERVAL seconds, until it is killed. It never flushes: what
// reaches the disk is what the pacing hands over. It tells its parent on
// stdout, one line each:
//   S <n>  the store opened with frame n's records on disk
//   W <n>  frame n is about to write
//
// Alone (no ID): frame n writes n under the key with index i when n is a
// multiple of i + 1, so every file on disk names the frame it belongs to.
//
// One of a pair (ID 0 or 1, both on one file): frame n writes n under the
// writer's own key ("0100" + ID, keeping the greater), and n * 2 + ID under
// the best both share ("0003", keeping the greater) and under "theme" (the
// last writer's), so the parent can tell whose best is on disk.

#include "engine/core/Parse.h"
#include "engine/prefs/PrefStore.h"

#include <array>
#include <cstdio>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

constexpr std::array<const char*, 5> keys = {"0003", "0110", "theme", "music", "0210"};

void report(char what, int frame) {
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%c %d\n", what, frame);
    const char* p = line;
    for (int left = size; left > 0;) {
        const ssize_t n = ::write(1, p, static_cast<std::size_t>(left));
        if (n <= 0) _exit(3);  // the parent went away
        p += n;
        left -= static_cast<int>(n);
    }
}

void endFrame(engine::PrefStore& store) {
    store.endFrame();
    const timespec rest{0, 500000};
    ::nanosleep(&rest, nullptr);
}

[[noreturn]] void alone(engine::PrefStore& store) {
    int frame = store.getInt(keys[0]);
    report('S', frame);
    for (;;) {
        ++frame;
        report('W', frame);
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (frame % static_cast<int>(i + 1) == 0) store.setInt(keys[i], frame);
        endFrame(store);
    }
}

[[noreturn]] void paired(engine::PrefStore& store, int id) {
    const std::string own = "010" + std::to_string(id);
    int frame = store.getInt(own);
    report('S', frame);
    for (;;) {
        ++frame;
        report('W', frame);
        store.setInt(own, frame);
        store.setInt("0003", frame * 2 + id);
        store.setInt("theme", frame * 2 + id);
        endFrame(store);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool pairedRun = argc == 4 && (std::string(argv[3]) == "0" || std::string(argv[3]) == "1");
    double interval = 0;
    if ((argc != 3 && !pairedRun) || !engine::parseDouble(argv[1], interval) || !(interval > 0)) {
        std::fprintf(stderr, "usage: %s INTERVAL FILE [0|1]   (INTERVAL: seconds between hand-overs, > 0)\n", argv[0]);
        return 2;
    }
    engine::PrefStore store;
    store.setWritePacing(engine::PrefWritePacing(interval));
    if (!pairedRun) {
        store.open(argv[2]);
        alone(store);
    }
    engine::PrefKeyRules rules;
    rules.set("0003", engine::PrefKeyRules::Rule::keepGreater);
    rules.set("0100", engine::PrefKeyRules::Rule::keepGreater);
    rules.set("0101", engine::PrefKeyRules::Rule::keepGreater);
    rules.set("theme", engine::PrefKeyRules::Rule::lastWriterWins);
    store.setKeyRules(rules);
    store.open(argv[2]);
    paired(store, argv[3][0] - '0');
}
