#include "scenes/ArtParts.h"
#include "scenes/SoundStage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace huedrop::art::make {

namespace {
using namespace kit;

// What makes one track itself: key, pace, chords, the lead's voice and the groove.
// Every track is sixteen bars, A A' B A', its melody written from the chords by a
// few rules (chord tones on the strong beats, steps between them) and a fixed seed.
struct Style {
    const char* name;
    double bpm;
    int tonic;  // MIDI note of the key's tonic, middle register
    bool minor;
    std::array<int, 4> verse, bridge;  // scale degrees of the chords, one a bar
    Voice lead;
    float leadPan, arpPan;
    const char* kickSteps;   // sixteen steps a bar: 'x' a hit, 'o' a soft one
    const char* snareSteps;
    const char* hatSteps;    // 'x' closed, 'o' open
    const char* bassSteps;   // eight eighths a bar: 1 the root, 5 its fifth, 8 its octave, '.' silent
    const char* arpSteps;    // eight eighths: 0-3 a tone of the chord (3 the octave), '.' silent
    std::uint32_t seed;
};

constexpr std::array<int, 7> majorScale{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> minorScale{0, 2, 3, 5, 7, 8, 10};

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The MIDI note of a scale degree counted from the tonic (7 is the octave above).
int pitchOf(const Style& style, int degree) {
    const auto& scale = style.minor ? minorScale : majorScale;
    const int octave = floorDiv(degree, 7);
    return style.tonic + 12 * octave + scale[std::size_t(degree - 7 * octave)];
}

int intoRange(int note, int low) {
    while (note < low) note += 12;
    while (note >= low + 12) note -= 12;
    return note;
}

struct Random {
    std::uint32_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }
};

struct Note {
    int slot;    // eighth notes from the start of the track
    int length;  // in eighths
    int degree;
};

// Rhythms of one bar in eighths: 'x' a note starts, '-' it is held, '.' rest.
constexpr std::array<const char*, 8> rhythms{"x.x.x-x.", "x--.x.xx", "x.xx-.x.", "x---x-x.",
                                             "xx.x..x.", "x-x-x--.", "x.x.xx-.", "x-.xx-x."};
constexpr const char* halfCadence = "x.x.x---";
constexpr const char* fullCadence = "x-x-x---";

// The degree among the chord's tones (in any octave within the range) nearest to `from`, now and then the next one over.
int chordToneNear(int chordDegree, int from, int low, int high, Random& random) {
    int best = from, second = from, bestDistance = 99, secondDistance = 99;
    for (int d = low; d <= high; ++d) {
        const int relative = ((d - chordDegree) % 7 + 7) % 7;
        if (relative != 0 && relative != 2 && relative != 4) continue;
        const int distance = std::abs(d - from);
        if (distance < bestDistance) {
            second = best, secondDistance = bestDistance;
            best = d, bestDistance = distance;
        } else if (distance < secondDistance) {
            second = d, secondDistance = distance;
        }
    }
    return random.below(4) == 0 && secondDistance < 99 ? second : best;
}

// The chord's root nearest to `from` within the range (the range spans more than an octave).
int rootNear(int chordDegree, int from, int low, int high) {
    int best = -1;
    for (int d = low; d <= high; ++d)
        if ((((d - chordDegree) % 7) + 7) % 7 == 0 && (best < 0 || std::abs(d - from) < std::abs(best - from))) best = d;
    return best < 0 ? from : best;
}

// One bar of melody over a chord; `landing` ends it on the chord's root, held.
void writeBar(std::vector<Note>& out, int bar, const char* rhythm, int chordDegree, int& last, int low, int high,
              bool landing, Random& random) {
    int count = 0;
    for (int s = 0; s < 8; ++s) count += rhythm[s] == 'x';
    int seen = 0;
    for (int s = 0; s < 8; ++s) {
        if (rhythm[s] != 'x') continue;
        ++seen;
        int length = 1;
        while (s + length < 8 && rhythm[s + length] == '-') ++length;
        int degree;
        if (landing && seen == count) {
            degree = rootNear(chordDegree, last, low, high);
        } else if (s % 4 == 0) {
            degree = chordToneNear(chordDegree, last, low, high, random);
        } else {
            // A step, mostly towards the middle of the range so the tune does not wander off.
            const int middle = (low + high) / 2;
            int direction = random.below(3) == 0 ? (last > middle ? 1 : -1) : (last > middle ? -1 : 1);
            if (random.below(2)) direction = random.below(2) ? 1 : -1;
            degree = std::clamp(last + direction * (random.below(5) == 0 ? 2 : 1), low, high);
        }
        out.push_back({bar * 8 + s, length, degree});
        last = degree;
    }
}

std::vector<Note> melodyOf(const Style& style) {
    Random random{style.seed};
    std::vector<Note> a, bridge, ending;
    int last = 9;
    const int low = 5, high = 13;
    for (int bar = 0; bar < 4; ++bar) {
        const char* rhythm = bar == 3 ? halfCadence : rhythms[std::size_t(random.below(int(rhythms.size())))];
        writeBar(a, bar, rhythm, style.verse[std::size_t(bar)], last, low, high, false, random);
    }
    // The answer: the same first three bars, then home to the tonic.
    int home = a.empty() ? 7 : a.back().degree;
    writeBar(ending, 7, fullCadence, 0, home, low, high, true, random);
    int bridgeLast = 11;
    for (int bar = 0; bar < 4; ++bar) {
        const char* rhythm = bar == 3 ? halfCadence : rhythms[std::size_t(random.below(int(rhythms.size())))];
        writeBar(bridge, 8 + bar, rhythm, style.bridge[std::size_t(bar)], bridgeLast, low + 2, high + 2, false, random);
    }
    std::vector<Note> all = a;
    for (const Note& n : a)
        if (n.slot < 3 * 8) all.push_back({n.slot + 4 * 8, n.length, n.degree});
    all.insert(all.end(), ending.begin(), ending.end());
    all.insert(all.end(), bridge.begin(), bridge.end());
    for (const Note& n : a)
        if (n.slot < 3 * 8) all.push_back({n.slot + 12 * 8, n.length, n.degree});
    for (const Note& n : ending) all.push_back({n.slot + 8 * 8, n.length, n.degree});
    return all;
}

int chordOfBar(const Style& style, int bar) {
    const int inSection = bar % 4;
    return bar >= 8 && bar < 12 ? style.bridge[std::size_t(inSection)] : style.verse[std::size_t(inSection)];
}

engine::AudioClipRef trackOf(const Style& style) {
    constexpr int bars = 16;
    const double beat = 60.0 / style.bpm;
    const double eighth = beat / 2, step = beat / 4, bar = 4 * beat;
    SoundStage stage(musicRate, bars * bar);

    for (int b = 0; b < bars; ++b) {
        const int chord = chordOfBar(style, b);
        const double at = b * bar;
        // The harmony: a close triad, held the bar, wide in the field.
        for (int tone = 0; tone < 3; ++tone)
            playNote(stage, Voice::Pad, at, bar, midiHz(intoRange(pitchOf(style, chord + 2 * tone), 55)), spot(0.07f, 0.0f, 0.2f));
        // The bass, round and centred.
        const int root = intoRange(pitchOf(style, chord), 36);
        for (int e = 0; e < 8; ++e) {
            const char c = style.bassSteps[e];
            if (c == '.' || c == '\0') continue;
            int length = 1;
            while (e + length < 8 && style.bassSteps[e + length] == '-') ++length;
            if (c == '-') continue;
            const int note = c == '5' ? root + 7 : (c == '8' ? root + 12 : root);
            playNote(stage, Voice::Bass, at + e * eighth, length * eighth * 0.92, midiHz(note), spot(0.3f, 0.0f));
        }
        // A broken chord on the other side of the lead: the second voice of the tune.
        for (int e = 0; e < 8; ++e) {
            const char c = style.arpSteps[e];
            if (c < '0' || c > '3') continue;
            const int k = c - '0';
            const int note = intoRange(pitchOf(style, chord + (k == 3 ? 0 : 2 * k)), 60) + (k == 3 ? 12 : 0);
            playNote(stage, Voice::Mallet, at + e * eighth, eighth, midiHz(note), spot(0.07f, style.arpPan, 0.35f));
        }
        // The drums, a fill at the end of each half.
        const bool fill = b == 7 || b == 15;
        for (int s = 0; s < 16; ++s) {
            const double t = at + s * step;
            const char k = style.kickSteps[s], sn = style.snareSteps[s], h = style.hatSteps[s];
            if (k == 'x' || k == 'o') kick(stage, t, k == 'x' ? 0.45f : 0.28f);
            if (fill && s >= 12) {
                snare(stage, t, 0.08f + 0.03f * float(s - 12), 0.1f);
            } else if (sn == 'x' || sn == 'o') {
                snare(stage, t, sn == 'x' ? 0.2f : 0.08f, 0.1f);
            }
            if (h == 'x' || h == 'o') hat(stage, t, h == 'x' ? 0.11f : 0.075f, 0.35f, h == 'o');
            // A shaker on the off-sixteenths in the bridge: it lifts without getting louder.
            if (b >= 8 && b < 12 && s % 2 == 1) hat(stage, t, 0.05f, -0.4f, false, true);
        }
    }
    for (const Note& n : melodyOf(style))
        playNote(stage, style.lead, n.slot * eighth, n.length * eighth * 0.95, midiHz(pitchOf(style, n.degree)),
                 spot(0.2f, style.leadPan, 0.4f));
    echo(stage, 3 * step, 0.35f, 0.5f, true);
    return stereoClipOf(style.name, musicRate, stage.left, stage.right, 0.11f, 0.7f);
}

// The menu: unhurried and warm, in F.
constexpr Style menuStyle{"menu music", 84, 65, false, {0, 5, 3, 4}, {3, 4, 2, 5}, Voice::EPiano, -0.2f, 0.4f,
                          "x.......x.......", "....o.......o...", "x.x.x.x.x.x.x.x.", "1---5-8-", "0.1.2.1.", 0x51a7e3u};

// One per world, each its own key and voice, calmer as the worlds grow darker.
constexpr std::array<Style, 4> worldStyles{{
    {"music", 96, 60, false, {0, 4, 5, 3}, {3, 0, 4, 4}, Voice::Mallet, -0.25f, 0.35f, "x.....x.x.......",
     "....x.......x...", "x.x.x.x.x.x.x.xo", "1.1.5.8.", "0.1.2.3.", 0x1b873593u},
    {"music 2", 100, 67, false, {3, 0, 4, 5}, {1, 4, 0, 5}, Voice::Pluck, 0.25f, -0.35f, "x.......x..x....",
     "....x.......x..o", "x.xxx.x.x.xxx.x.", "1.8.5.8.", "2.1.0.1.", 0x9e3779b1u},
    {"music 3", 90, 57, true, {0, 5, 2, 6}, {3, 0, 6, 4}, Voice::Flute, -0.2f, 0.4f, "x.......x.....x.",
     "....x.......x...", "..x...x...x...x.", "1---5-1-", "0.2.1.2.", 0x85ebca6bu},
    {"music 4", 80, 64, true, {0, 3, 5, 4}, {5, 2, 3, 4}, Voice::Bell, 0.2f, -0.4f, "x.........x.....",
     "........o.......", "x...x...x...x...", "1---1-5-", "0..2..1.", 0xc2b2ae35u},
}};
}  // namespace

engine::AudioClipRef music(int track) {
    if (track < 0 || track >= int(worldStyles.size())) return trackOf(menuStyle);
    return trackOf(worldStyles[std::size_t(track)]);
}

}  // namespace huedrop::art::make
