/*
 * Turns a text score into the bytes of a MIDI file, with its length in seconds and bars. Parsing
 * runs in two stages: the text is first read line by line into tracks, patterns kept as raw tokens
 * and a list of plays, then each pattern becomes timed strikes that the play list lays out as note
 * events per track. A pattern line can name only tracks defined above it, and the song only
 * patterns above it. Event times stay absolute until the chunk writer sorts them and stores
 * differences. Mistakes in the score end in a ScoreError carrying source, line and column, so no
 * partial song is returned.
 */
#include "engine/content/MidiScore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>

namespace rg {

namespace {

// The resolution written to the file header. It gives 1920 ticks to a whole note, so lengths such
// as /3 (640), /5 (384) and /64 (30) come out as whole ticks.
constexpr int kTicksPerQuarter = 480;
// Also the length of a bar, since the file declares 4/4 time.
constexpr int kTicksPerWhole = kTicksPerQuarter * 4;
// Counted from zero, as the low four bits of a status byte are. Melodic tracks have to step over
// it.
constexpr int kDrumChannel = 9;  // General MIDI's percussion channel (channel 10)
// Melodic notes stop a hair early so a repeated note strikes again cleanly.
constexpr int kNoteGap = 12;

// A place in the score text, both numbers counted from 1; columns count bytes.
struct Where {
    int line = 0;
    int column = 0;
};

// One word or bracket with the place it started. Pieces cut out of a token are wrapped in a new
// Token with the same place, so an error in them still points at the word as written.
struct Token {
    std::string text;
    Where at;
};

// Settings of one track; the numbers from program to chorus are MIDI data values from 0 to 127.
// The track's index in tracks_ is what pattern lines and the event lists refer to, so tracks are
// only appended.
struct TrackDef {
    std::string name;
    int channel = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
    int reverb = 30;
    int chorus = 0;
    bool drums = false;
};

// One line of a pattern, still as tokens. They are interpreted after the whole text has been read.
struct PatternLine {
    int track = 0;
    std::vector<Token> tokens;
};

struct Pattern {
    std::vector<PatternLine> lines;
};

struct Play {
    std::vector<std::string> patterns;  // played together
    std::string pattern;                // as written ("groove+theme")
    int times = 1;
    int transpose = 0;
    // Where the song line starts, kept because an empty play or a transposition out of range shows
    // up only when the song is laid out.
    Where at;
};

// One struck chord (or rest, with no notes) of a pattern line.
struct Strike {
    // MIDI note numbers before transposition, all sounding together. An empty list advances time
    // silently.
    std::vector<int> notes;
    int ticks = 0;
    int velocity = 90;
};

// One MIDI message at an absolute tick. The bytes hold the message alone; PutChunk puts the time
// difference in front.
struct Event {
    int tick = 0;
    int order = 0;  // note-offs before note-ons at the same tick
    std::vector<uint8_t> bytes;
};

// Holds the state of a single parse. Tracks, patterns and plays accumulate in the members, so each
// score needs a fresh Parser, and the text and source name must outlive it because both are only
// referred to.
class Parser {
  public:
    Parser(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    MidiSong Parse();

  private:
    // Never returns, which is why callers such as Note can end a branch with it and give no value.
    [[noreturn]] void Fail(Where at, const std::string& message) const {
        throw ScoreError(source_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                         ": " + message);
    }
    std::vector<Token> Tokenize(std::string_view line, int number) const;
    int Number(const Token& t, int low, int high, std::string_view what) const;
    void ParseTrack(const std::vector<Token>& t);
    int Duration(const Token& t) const;
    int Note(const Token& t, const TrackDef& track) const;
    std::vector<Strike> Sequence(const std::vector<Token>& tokens, size_t& i, bool inGroup,
                                 const TrackDef& track, int& velocity) const;
    std::optional<int> FindTrack(std::string_view name) const;
    MidiSong Write(const std::vector<std::vector<Event>>& events, int endTick) const;

    std::string_view text_;
    const std::string& source_;
    // Beats per minute for the whole song. A later tempo line replaces an earlier one instead of
    // changing speed midway.
    int tempo_ = 120;
    std::vector<TrackDef> tracks_;
    std::map<std::string, Pattern, std::less<>> patterns_;
    std::vector<Play> song_;
};

// Splits a line into words and single bracket tokens. Brackets need no spaces around them:
// "(C4/4)x2" gives "(", "C4/4", ")" and "x2". A carriage return left by Windows line ends counts
// as white space and disappears here.
std::vector<Token> Parser::Tokenize(std::string_view line, int number) const {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == '#') {
            break;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        const Where at{number, static_cast<int>(i) + 1};
        if (c == '(' || c == ')' || c == '[' || c == ']') {
            out.push_back({std::string(1, c), at});
            ++i;
            continue;
        }
        size_t j = i;
        // A '#' inside a word is a sharp (F#4); only one that starts a word begins a comment.
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])) &&
               std::string_view("()[]").find(line[j]) == std::string_view::npos) {
            ++j;
        }
        out.push_back({std::string(line.substr(i, j - i)), at});
        i = j;
    }
    return out;
}

// Reads a whole number within low and high, both included, and fails at the token otherwise. The
// entire text has to be consumed, so "4a" and an empty string are both rejected.
int Parser::Number(const Token& t, int low, int high, std::string_view what) const {
    int value = 0;
    const char* begin = t.text.data();
    const char* end = begin + t.text.size();
    // std::from_chars accepts a minus but no plus, so the plus of a transposition such as "+5" is
    // stepped over first.
    if (!t.text.empty() && *begin == '+') {
        ++begin;
    }
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) {
        Fail(t.at, std::string(what) + " must be a whole number from " + std::to_string(low) +
                       " to " + std::to_string(high) + ", not \"" + t.text + "\"");
    }
    return value;
}

std::optional<int> Parser::FindTrack(std::string_view name) const {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Reads the settings as key and value pairs, except "drums", which stands alone. A repeated key
// keeps its last value.
void Parser::ParseTrack(const std::vector<Token>& t) {
    if (t.size() < 2) {
        Fail(t[0].at, "a track needs a name: track NAME [drums] program P volume V ...");
    }
    if (FindTrack(t[1].text)) {
        Fail(t[1].at, "track \"" + t[1].text + "\" is already defined");
    }
    TrackDef track;
    track.name = t[1].text;
    for (size_t i = 2; i < t.size(); ++i) {
        const std::string& key = t[i].text;
        if (key == "drums") {
            track.drums = true;
            continue;
        }
        if (i + 1 >= t.size()) {
            Fail(t[i].at, "\"" + key + "\" needs a value");
        }
        const Token& value = t[++i];
        if (key == "program") {
            track.program = Number(value, 0, 127, "program");
        } else if (key == "volume") {
            track.volume = Number(value, 0, 127, "volume");
        } else if (key == "pan") {
            track.pan = Number(value, 0, 127, "pan");
        } else if (key == "reverb") {
            track.reverb = Number(value, 0, 127, "reverb");
        } else if (key == "chorus") {
            track.chorus = Number(value, 0, 127, "chorus");
        } else {
            Fail(t[i - 1].at, "unknown track setting \"" + key +
                                  "\" (drums, program, volume, pan, reverb, chorus)");
        }
    }
    // Drum tracks all share the percussion channel, and with it channel settings such as volume
    // and pan.
    if (track.drums) {
        track.channel = kDrumChannel;
    } else {
        int melodic = 0;
        for (const TrackDef& other : tracks_) {
            melodic += other.drums ? 0 : 1;
        }
        // Melodic tracks take channels in order and skip 9: the ninth gets 8, the tenth 10 and the
        // fifteenth 15. A sixteenth would get 16, which does not fit in a status byte.
        track.channel = melodic < kDrumChannel ? melodic : melodic + 1;
        if (track.channel > 15) {
            Fail(t[0].at, "too many tracks: a MIDI file has 15 melodic channels");
        }
    }
    tracks_.push_back(track);
}

// Converts the part after the slash to ticks. "C4/4" gives 480, "C4/4." gives 720 and "C4/8*3"
// gives 240 * 3 = 720. The multiple is cut off before the dot is looked for, so the dot comes
// first in "/4.*2", which gives 1440.
int Parser::Duration(const Token& t) const {
    const size_t slash = t.text.find('/');
    if (slash == std::string::npos) {
        Fail(t.at, "\"" + t.text + "\" needs a length such as /4 (a quarter note)");
    }
    std::string_view rest = std::string_view(t.text).substr(slash + 1);
    int times = 1;
    if (const size_t star = rest.find('*'); star != std::string_view::npos) {
        times = Number({std::string(rest.substr(star + 1)), t.at}, 1, 64, "a length's multiple");
        rest = rest.substr(0, star);
    }
    const bool dotted = !rest.empty() && rest.back() == '.';
    if (dotted) {
        rest.remove_suffix(1);
    }
    const int division = Number({std::string(rest), t.at}, 1, 64, "a note length");
    // Refuses lengths that would need a fraction of a tick, since rounding them would let parallel
    // lines drift apart: 1920 / 7 is not whole. A dotted length also needs an even tick count for
    // its extra half.
    if (kTicksPerWhole % division != 0 || (dotted && (kTicksPerWhole / division) % 2 != 0)) {
        Fail(t.at, "note length /" + std::string(rest) + " does not divide a whole note");
    }
    const int ticks = kTicksPerWhole / division;
    return (dotted ? ticks * 3 / 2 : ticks) * times;
}

// Returns the MIDI note number for the text before the slash; the length is left to Duration. On a
// drum track the name is looked up in a table, otherwise it is a letter, an optional # or b, and
// an octave.
int Parser::Note(const Token& t, const TrackDef& track) const {
    const std::string name = t.text.substr(0, t.text.find('/'));
    if (track.drums) {
        static const std::map<std::string, int, std::less<>> kDrums = {
            {"kick", 36},   {"rim", 37},    {"snare", 38},   {"clap", 39},  {"hat", 42},
            {"phat", 44},   {"ohat", 46},   {"tom4", 41},    {"tom3", 45},  {"tom2", 47},
            {"tom1", 50},   {"crash", 49},  {"ride", 51},    {"tamb", 54},  {"cowbell", 56},
            {"splash", 55}, {"shaker", 70}, {"timpani", 47}, {"bongo", 60}, {"conga", 63}};
        if (const auto it = kDrums.find(name); it != kDrums.end()) {
            return it->second;
        }
        Fail(t.at, "unknown drum \"" + name +
                       "\" (kick, rim, snare, clap, hat, phat, ohat, tom1-tom4, crash, ride, "
                       "tamb, cowbell, splash, shaker, bongo, conga)");
    }
    // Semitones above C, indexed by letter. Octaves change at C, so A and B have the highest
    // steps.
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        Fail(t.at, "\"" + name + "\" is not a note (C4 is middle C; r is a rest)");
    }
    int pitch = kSteps[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        pitch += name[i] == '#' ? 1 : -1;
        ++i;
    }
    const int octave = Number({name.substr(i), t.at}, -1, 9, "an octave");
    // Octave -1 starts at note 0, hence the added 1: C4 is 0 + 12 * 5 = 60 and A4 is 9 + 60 = 69.
    // The accidental may cross the octave, so Cb4 is 59, and at the ends it may leave the range:
    // G9 is 127, G#9 would be 128.
    const int note = pitch + 12 * (octave + 1);
    if (note < 0 || note > 127) {
        Fail(t.at, "note \"" + name + "\" is out of the MIDI range");
    }
    return note;
}

// Reads strikes from token `i` onwards and calls itself for each "(" group. `i` and `velocity` are
// shared with the caller, so reading resumes where the group stopped and a velocity set inside a
// group still holds after it.
std::vector<Strike> Parser::Sequence(const std::vector<Token>& tokens, size_t& i, bool inGroup,
                                     const TrackDef& track, int& velocity) const {
    std::vector<Strike> out;
    while (i < tokens.size()) {
        const Token& t = tokens[i];
        // Leaves `i` on the ")" so that the caller can tell a closed group from tokens that ran
        // out.
        if (t.text == ")") {
            if (!inGroup) {
                Fail(t.at, "\")\" without \"(\"");
            }
            return out;
        }
        ++i;
        if (t.text == "(") {
            const Where open = t.at;
            std::vector<Strike> group = Sequence(tokens, i, true, track, velocity);
            if (i >= tokens.size()) {
                Fail(open, "\"(\" is never closed");
            }
            ++i;  // the ")"
            int times = 1;
            if (i < tokens.size() && tokens[i].text.size() > 1 && tokens[i].text[0] == 'x') {
                times = Number({tokens[i].text.substr(1), tokens[i].at}, 1, 256, "a repeat");
                ++i;
            }
            // Copies strikes that already carry their velocities instead of reading the tokens
            // again. Starting from 90, "(C4/4 v100 D4/4)x2" therefore plays 90, 100, 90, 100.
            for (int k = 0; k < times; ++k) {
                out.insert(out.end(), group.begin(), group.end());
            }
        } else if (t.text == "[") {
            Strike chord{{}, 0, velocity};
            while (i < tokens.size() && tokens[i].text != "]") {
                // The added "/4" is only a filler that Note cuts off again. The chord's real
                // length follows the closing bracket.
                chord.notes.push_back(Note({tokens[i].text + "/4", tokens[i].at}, track));
                ++i;
            }
            // `i` is at the "]" or past the last token; the first test catches both an unclosed
            // chord and one with nothing after it.
            if (i + 1 >= tokens.size() || tokens[i + 1].text.empty() ||
                tokens[i + 1].text[0] != '/') {
                Fail(t.at, "a chord is written [C4 E4 G4]/2: notes in brackets, then a length");
            }
            chord.ticks = Duration(tokens[i + 1]);
            // Steps over the "]" and the length.
            i += 2;
            out.push_back(chord);
        } else if (t.text.size() > 1 && t.text[0] == 'v' && std::isdigit(uint8_t(t.text[1]))) {
            velocity = Number({t.text.substr(1), t.at}, 1, 127, "a velocity");
        } else if (t.text[0] == 'r' && (t.text.size() == 1 || t.text[1] == '/')) {
            out.push_back({{}, Duration(t), velocity});
        } else {
            out.push_back({{Note(t, track)}, Duration(t), velocity});
        }
    }
    return out;  // an open group is reported by its caller, at its "("
}

// Writes a MIDI variable-length number: seven bits per byte, high group first, with the top bit
// set on all but the last byte. The groups are collected from the low end and then written in
// reverse; 480 becomes 0x83 0x60. Five bytes are enough for 32 bits.
void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7f;
    while ((value >>= 7) != 0) {
        bytes[n++] = static_cast<uint8_t>((value & 0x7f) | 0x80);
    }
    while (n > 0) {
        out.push_back(bytes[--n]);
    }
}

// Writes the low `bytes` bytes of the value with the highest first, as MIDI headers require: 480
// in two bytes is 0x01 0xe0.
void PutBig(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Appends one track chunk to the file. The events are taken by value because they are sorted here,
// and `endTick` must not lie before the last event, or the final difference would wrap around as
// an unsigned number.
void PutChunk(std::vector<uint8_t>& file, std::vector<Event> events, int endTick) {
    // Events arrive line by line, not in time order. The sort has to be stable: the name and
    // channel settings at tick 0 share their order value with note-offs and must keep the sequence
    // they were added in.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> data;
    int at = 0;
    for (const Event& e : events) {
        PutVarLen(data, static_cast<uint32_t>(e.tick - at));
        data.insert(data.end(), e.bytes.begin(), e.bytes.end());
        at = e.tick;
    }
    // Every track ends on the song's last tick: that is where a looping song starts again.
    PutVarLen(data, static_cast<uint32_t>(endTick - at));
    data.insert(data.end(), {0xff, 0x2f, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The chunk length precedes the data, which is why the events are gathered in a separate
    // buffer first.
    PutBig(file, static_cast<uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
}

// Writes the header chunk, the tempo track and then one chunk per entry of `events`, all ending on
// `endTick`.
MidiSong Parser::Write(const std::vector<std::vector<Event>>& events, int endTick) const {
    MidiSong song;
    std::vector<uint8_t>& file = song.bytes;
    file.insert(file.end(), {'M', 'T', 'h', 'd'});
    PutBig(file, 6, 4);
    PutBig(file, 1, 2);  // format 1: a tempo track, then one track per instrument
    PutBig(file, static_cast<uint32_t>(events.size() + 1), 2);
    PutBig(file, kTicksPerQuarter, 2);
    // MIDI stores tempo as microseconds per quarter note in three bytes: 120 beats per minute
    // gives 500000, or 07 a1 20. The lowest tempo allowed, 20, gives 3000000, which still fits.
    const uint32_t microsPerQuarter = 60'000'000u / static_cast<uint32_t>(tempo_);
    // Both are meta events at tick 0: the tempo, then the time signature 4/4, whose lower number
    // is stored as a power of two (2 for 4).
    std::vector<Event> tempo{{0,
                              0,
                              {0xff, 0x51, 0x03, uint8_t(microsPerQuarter >> 16),
                               uint8_t(microsPerQuarter >> 8), uint8_t(microsPerQuarter)}},
                             {0, 0, {0xff, 0x58, 0x04, 4, 2, 24, 8}}};
    PutChunk(file, tempo, endTick);
    for (const auto& track : events) {
        PutChunk(file, track, endTick);
    }
    song.seconds = double(endTick) / kTicksPerQuarter * 60.0 / tempo_;
    // Whole bars only; a last bar that is not full is dropped by the division.
    song.bars = endTick / kTicksPerWhole;
    return song;
}

// Reads all lines first, then builds the strikes of each pattern, then walks the song and emits
// events. `block` says which kind of line is expected, and "end" is checked before it, so the word
// closes either kind of block.
MidiSong Parser::Parse() {
    enum class Block { Top, Pattern, Song } block = Block::Top;
    // Points at the pattern being filled. It lives in a std::map, whose entries stay in place when
    // others are added.
    Pattern* pattern = nullptr;
    Where blockStart;
    std::istringstream lines{std::string(text_)};
    std::string line;
    int number = 0;
    bool sawSong = false;
    while (std::getline(lines, line)) {
        ++number;
        const std::vector<Token> t = Tokenize(line, number);
        if (t.empty()) {
            continue;
        }
        const std::string& head = t[0].text;
        if (head == "end") {
            if (block == Block::Top) {
                Fail(t[0].at, "\"end\" without a pattern or song to end");
            }
            block = Block::Top;
            continue;
        }
        if (block == Block::Pattern) {
            if (head.size() < 2 || head.back() != ':') {
                Fail(t[0].at, "a pattern line starts with a track name and a colon (bass: ...)");
            }
            const auto track = FindTrack(std::string_view(head).substr(0, head.size() - 1));
            if (!track) {
                Fail(t[0].at, "no track \"" + head.substr(0, head.size() - 1) + "\"");
            }
            pattern->lines.push_back({*track, std::vector<Token>(t.begin() + 1, t.end())});
            continue;
        }
        if (block == Block::Song) {
            Play play{{}, head, 1, 0, t[0].at};
            // Splits "groove+theme" at each plus. The `<=` lets a trailing plus yield an empty
            // name, which the pattern check below then rejects.
            for (size_t at = 0; at <= head.size();) {
                const size_t end = std::min(head.find('+', at), head.size());
                play.patterns.push_back(head.substr(at, end - at));
                at = end + 1;
            }
            for (size_t i = 1; i < t.size(); ++i) {
                const std::string& word = t[i].text;
                if (word.size() > 1 && word[0] == 'x') {
                    play.times = Number({word.substr(1), t[i].at}, 1, 256, "a repeat");
                } else if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
                    play.transpose = Number(t[i], -24, 24, "a transposition");
                } else {
                    Fail(t[i].at, "a song line is PATTERN[+PATTERN...] [xTIMES] [+/-SEMITONES]");
                }
            }
            for (const std::string& name : play.patterns) {
                if (!patterns_.contains(name)) {
                    Fail(t[0].at, "no pattern \"" + name + "\" (patterns come before the song)");
                }
            }
            song_.push_back(play);
            continue;
        }
        if (head == "tempo" && t.size() == 2) {
            tempo_ = Number(t[1], 20, 300, "the tempo");
        } else if (head == "track") {
            ParseTrack(t);
        } else if (head == "pattern" && t.size() == 2) {
            if (patterns_.contains(t[1].text)) {
                Fail(t[1].at, "pattern \"" + t[1].text + "\" is already defined");
            }
            pattern = &patterns_[t[1].text];
            block = Block::Pattern;
            blockStart = t[0].at;
        } else if (head == "song" && t.size() == 1) {
            if (sawSong) {
                Fail(t[0].at, "a score has one song");
            }
            sawSong = true;
            block = Block::Song;
            blockStart = t[0].at;
        } else {
            Fail(t[0].at, "expected tempo BPM, track NAME ..., pattern NAME or song");
        }
    }
    if (block != Block::Top) {
        Fail(blockStart, "this block has no \"end\"");
    }
    if (song_.empty()) {
        Fail({number, 1}, "the score has no song (song ... end), or the song plays nothing");
    }

    // Each pattern is parsed once into strikes per line; its length is its longest line.
    struct Made {
        std::vector<std::pair<int, std::vector<Strike>>> lines;
        int ticks = 0;
    };
    // Holds every pattern, including those the song does not use, so mistakes in an unused one are
    // reported too.
    std::map<std::string, Made, std::less<>> made;
    for (const auto& [name, p] : patterns_) {
        Made m;
        for (const PatternLine& pl : p.lines) {
            size_t i = 0;
            // Each line starts again at 90; a velocity does not carry over from the line above.
            int velocity = 90;
            std::vector<Strike> strikes =
                Sequence(pl.tokens, i, false, tracks_[pl.track], velocity);
            int ticks = 0;
            for (const Strike& s : strikes) {
                ticks += s.ticks;
            }
            m.ticks = std::max(m.ticks, ticks);
            m.lines.emplace_back(pl.track, std::move(strikes));
        }
        made.emplace(name, std::move(m));
    }

    // One list per track, with the same indices as tracks_.
    std::vector<std::vector<Event>> events(tracks_.size());
    for (size_t k = 0; k < tracks_.size(); ++k) {
        const TrackDef& d = tracks_[k];
        const auto ch = static_cast<uint8_t>(d.channel);
        // Meta event 3 carries the track's name, with its length as a variable-length number.
        std::vector<uint8_t> name{0xff, 0x03};
        PutVarLen(name, static_cast<uint32_t>(d.name.size()));
        name.insert(name.end(), d.name.begin(), d.name.end());
        events[k].push_back({0, 0, name});
        // Control changes 7, 10, 91 and 93 are the standard MIDI controllers for volume, pan,
        // reverb and chorus.
        events[k].push_back({0, 0, {uint8_t(0xb0 | ch), 7, uint8_t(d.volume)}});
        events[k].push_back({0, 0, {uint8_t(0xb0 | ch), 10, uint8_t(d.pan)}});
        events[k].push_back({0, 0, {uint8_t(0xb0 | ch), 91, uint8_t(d.reverb)}});
        events[k].push_back({0, 0, {uint8_t(0xb0 | ch), 93, uint8_t(d.chorus)}});
        // A program set on a drum track is read but not sent.
        if (!d.drums) {
            events[k].push_back({0, 0, {uint8_t(0xc0 | ch), uint8_t(d.program)}});
        }
    }
    int tick = 0;
    for (const Play& play : song_) {
        int length = 0;
        for (const std::string& name : play.patterns) {
            // Patterns played together start at the same tick and last as long as the longest. A
            // shorter one is not repeated: beside 1920 ticks, a pattern of 960 is silent for the
            // second half.
            length = std::max(length, made.at(name).ticks);
        }
        if (length == 0) {
            Fail(play.at, "\"" + play.pattern + "\" plays nothing");
        }
        for (int k = 0; k < play.times; ++k) {
            for (const std::string& name : play.patterns) {
                for (const auto& [track, strikes] : made.at(name).lines) {
                    const TrackDef& d = tracks_[static_cast<size_t>(track)];
                    const auto ch = static_cast<uint8_t>(d.channel);
                    // Each line starts at the beginning of the play, so lines sound in parallel,
                    // even two lines for the same track.
                    int at = tick;
                    for (const Strike& s : strikes) {
                        for (int note : s.notes) {
                            // A drum's note number selects the instrument, so transposing it would
                            // change the sound. Melodic notes are checked again because Note only
                            // checked the pitch as written.
                            const int pitch = d.drums ? note : note + play.transpose;
                            if (pitch < 0 || pitch > 127) {
                                Fail(play.at, "transposing \"" + play.pattern +
                                                  "\" takes a note out of the MIDI range");
                            }
                            // A melodic quarter note sounds for 468 of its 480 ticks, while a drum
                            // keeps its full length. Taking at least half keeps the result above
                            // zero for short strikes. Time still advances by the full strike, so
                            // the gap does not shift later notes.
                            const int length =
                                d.drums ? s.ticks : std::max(s.ticks - kNoteGap, s.ticks / 2);
                            events[static_cast<size_t>(track)].push_back(
                                {at, 1, {uint8_t(0x90 | ch), uint8_t(pitch), uint8_t(s.velocity)}});
                            events[static_cast<size_t>(track)].push_back(
                                {at + length, 0, {uint8_t(0x80 | ch), uint8_t(pitch), 0}});
                        }
                        at += s.ticks;
                    }
                }
            }
            // Moves on by the longest pattern's length, so the next repeat or play starts together
            // on all tracks, and the final value is the song's end.
            tick += length;
        }
    }
    return Write(events, tick);
}

}  // namespace

// The Parser lives only for this call, so the text and source it refers to stay valid throughout.
MidiSong ScoreToMidi(std::string_view text, const std::string& source) {
    return Parser(text, source).Parse();
}

}  // namespace rg
