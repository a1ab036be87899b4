/*
 * Turns a JSON script into checked steps and prepares the save it starts from. LoadScript reads
 * the file and hands its text to ParseScript, which goes through the root's fields and has a
 * Reader convert each step. Names of keys, buttons, windows and pad controls are checked during
 * parsing, so a misspelt one raises a ContentError before a Script is returned. Durations in
 * seconds become frame counts at 60 a second. WriteInitialSave is a separate call that takes the
 * parsed script and a folder with no save file in it yet.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/content/ContentError.h"
#include "engine/content/JsonNumbers.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/InputNames.h"
#include "engine/save/SaveStore.h"
#include "game/contracts/WeaponType.h"
#include "game/ui/ControlsPage.h"
#include "game/ui/SettingsPage.h"

namespace rg::app {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// The longest wait or timeout a script may ask for: a day of game time. Far beyond any real
// run, and its frame count stays well inside a long.
constexpr double kMaxScriptSeconds = 86'400.0;
// The same limit as kMaxScriptSeconds counted in frames, 5,184,000, so "wait" and "wait_seconds"
// reach equally far. Change the two together.
constexpr long long kMaxScriptFrames = 86'400LL * 60;
// The end node's rows run 57 m back from the target: 38 rows of four fit on every floor.
constexpr int kMaxPigs = 152;
// The longest script file read: thousands of steps fit in a fraction of it.
constexpr size_t kMaxScriptBytes = size_t{4} << 20;

// One short key name a script may use and the key it stands for.
struct KeyName {
    const char* name;
    Key key;
};
// KeyOf searches this table before it tries SDL's names, so an entry here wins over an SDL key of
// the same name. KeyOf's error message lists these names by hand and has to follow a change here.
constexpr KeyName kKeys[] = {
    {"A", Key::A},           {"Q", Key::Q},      {"Escape", Key::Escape}, {"Space", Key::Space},
    {"Return", Key::Return}, {"F11", Key::F11},  {"F12", Key::F12},       {"Left", Key::Left},
    {"Right", Key::Right},   {"Up", Key::Up},    {"Down", Key::Down},     {"1", Key::Digit1},
    {"2", Key::Digit2},      {"3", Key::Digit3},
};

// Converts single JSON values of one document into script types. Each method takes the value
// together with its pointer and field name, which serve only to place the error: a method either
// returns a checked value or throws through Fail.
class Reader {
  public:
    // Only a reference is kept, so the document must outlive the Reader; ParseScript declares it
    // first for that reason.
    explicit Reader(const JsonDocument& doc) : doc_(doc) {}

    // Looks up where the pointer lies in the document, so the error carries the position of the
    // value at fault. Being [[noreturn]], it lets a method such as KeyOf end on a call to it
    // without a return value.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& field,
                           const std::string& message) const {
        throw ContentError(doc_.file(), doc_.PosOf(pointer), field, message);
    }

    // Accepts 0 and 86,400 themselves. Fractions pass, and FramesOf later rounds them up to whole
    // frames.
    double Number(const Json& v, const std::string& pointer, const std::string& field) const {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            v.get<double>() > kMaxScriptSeconds) {
            Fail(pointer, field,
                 "must be a number of seconds from 0 to " + Json(kMaxScriptSeconds).dump() +
                     ", not " + v.dump());
        }
        return v.get<double>();
    }

    // Unlike Number, this takes whole counts only. Zero passes, so a caller that needs at least
    // one frame has to refuse it itself, as Step does for "snapshot_every". The upper limit is low
    // enough for the cast to long to keep the value.
    long Frames(const Json& v, const std::string& pointer, const std::string& field) const {
        const std::optional<long long> frames = IntegerIn<long long>(v);
        if (!frames || *frames < 0 || *frames > kMaxScriptFrames) {
            Fail(pointer, field,
                 "must be a whole number of frames from 0 to " + std::to_string(kMaxScriptFrames) +
                     ", not " + v.dump());
        }
        return static_cast<long>(*frames);
    }

    // The size is tested before the elements are read, and both numbers are checked as doubles
    // before they are narrowed to the floats of a Vec2. Their sign is not restricted, which
    // "mouse_look" relies on for movement to the left or up as well as right or down.
    Vec2 Pair(const Json& v, const std::string& pointer, const std::string& field) const {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() ||
            !FiniteFloat(v[0].get<double>()) || !FiniteFloat(v[1].get<double>())) {
            Fail(pointer, field, "must be two numbers [x, y] in pixels, not " + v.dump());
        }
        return Vec2(v[0].get<float>(), v[1].get<float>());
    }

    // Tests the type first, so that a wrong one is reported with its position in the script
    // instead of as the JSON library's own type error.
    std::string String(const Json& v, const std::string& pointer, const std::string& field) const {
        if (!v.is_string()) {
            Fail(pointer, field, "must be a string, not " + v.dump());
        }
        return v.get<std::string>();
    }

    // The short names of the table, else any key by SDL's name ("R", "Tab", "Left Shift").
    Key KeyOf(const Json& v, const std::string& pointer, const char* field) const {
        // The comparison with the table is exact, case included: "space" does not match the entry
        // "Space" and goes on to the SDL lookup.
        const std::string name = String(v, pointer, field);
        for (const KeyName& k : kKeys) {
            if (name == k.name) {
                return k.key;
            }
        }
        if (const std::optional<Key> key = KeyNamed(name)) {
            return *key;
        }
        Fail(pointer, field,
             "unknown key \"" + name +
                 "\" (A, Q, Escape, Space, Return, F11, F12, Left, Right, Up, Down, 1, 2, 3, or "
                 "any key by its SDL name such as R or Tab)");
    }

    // Picks the kind by the text's prefix and then checks the rest. A known prefix with a bad
    // rest, such as "node:" or "node:x", returns nothing from its branch and reaches the same Fail
    // at the end as an unknown prefix. A new kind needs a branch here and a place in that message.
    ScriptCondition Condition(const Json& v, const std::string& pointer,
                              const std::string& field) const {
        const std::string text = String(v, pointer, field);
        ScriptCondition c;
        // The text is kept as written beside the parsed fields, whichever kind is chosen below.
        c.text = text;
        const auto window = [&](const std::string& name) -> std::optional<game::UI::WinName> {
            using game::UI::WinName;
            for (WinName w : {WinName::MainUI, WinName::PlayUI, WinName::WinUI, WinName::LoseUI}) {
                // Indexed by the enumerator's value, so the names must stand in the order of
                // WinName, with MainUI at 0 and LoseUI at 3.
                const char* names[] = {"MainUI", "PlayUI", "WinUI", "LoseUI"};
                if (name == names[static_cast<int>(w)]) {
                    return w;
                }
            }
            return std::nullopt;
        };
        if (text.rfind("window:", 0) == 0) {
            if (auto w = window(text.substr(7))) {
                c.kind = ScriptCondition::Kind::Window;
                c.window = *w;
                return c;
            }
        } else if (text.rfind("node:", 0) == 0) {
            const std::string k = text.substr(5);
            // At most five digits and nothing else, so std::stoi can neither throw nor overflow:
            // "node:12" gives 12, while "node:123456" and "node:-1" are refused.
            if (!k.empty() && k.size() < 6 &&
                k.find_first_not_of("0123456789") == std::string::npos) {
                c.kind = ScriptCondition::Kind::Node;
                c.node = std::stoi(k);
                return c;
            }
        } else if (text == "enemies:0") {
            c.kind = ScriptCondition::Kind::NoEnemies;
            return c;
        } else if (text.rfind("blast:", 0) == 0 || text.rfind("trap:", 0) == 0) {
            // The two prefixes differ in length, six characters against five, so the first letter
            // decides where the number starts: "trap:12" leaves "12".
            const bool blast = text[0] == 'b';
            const std::string k = text.substr(blast ? 6 : 5);
            // One to three digits, and above zero: "blast:3" passes, "blast:0" and "blast:1000" do
            // not. The digit tests come first because std::stoi throws on text without a number.
            if (!k.empty() && k.size() < 4 &&
                k.find_first_not_of("0123456789") == std::string::npos && std::stoi(k) > 0) {
                c.kind = blast ? ScriptCondition::Kind::Blast : ScriptCondition::Kind::Trap;
                c.enemies = std::stoi(k);
                return c;
            }
        } else if (text.rfind("marker:", 0) == 0) {
            const std::string kind = text.substr(7);
            for (const auto k : {game::HitKind::Body, game::HitKind::Head, game::HitKind::Kill,
                                 game::HitKind::HeadKill}) {
                // Compares with the names the game itself gives its hit kinds, so no second list
                // of names is kept here apart from the error message.
                if (kind == game::HitKindName(k)) {
                    c.kind = ScriptCondition::Kind::Marker;
                    c.marker = k;
                    return c;
                }
            }
        } else if (text.rfind("units:", 0) == 0) {
            // units:CLASS:N, say units:CarBase:0 once every car has parked
            const std::string rest = text.substr(6);
            // For "units:CarBase:0" the rest is "CarBase:0": the colon at 7 splits it into class
            // "CarBase" and count "0". A second colon would land in the count and fail the digit
            // test. The class must not be empty, but its name is not checked here, so a misspelt
            // class still parses.
            const size_t colon = rest.find(':');
            const std::string n = colon == std::string::npos ? "" : rest.substr(colon + 1);
            if (colon != std::string::npos && colon > 0 && !n.empty() && n.size() < 6 &&
                n.find_first_not_of("0123456789") == std::string::npos) {
                c.kind = ScriptCondition::Kind::UnitCount;
                c.unitClass = rest.substr(0, colon);
                c.count = std::stoi(n);
                return c;
            }
        }
        Fail(
            pointer, field,
            "unknown condition \"" + text +
                "\" (window:MainUI, window:PlayUI, window:WinUI, window:LoseUI, node:K, "
                "enemies:0, units:CLASS:N, blast:N, trap:N, marker:Body, marker:Head, marker:Kill, "
                "marker:HeadKill)");
    }

    // Accepts a name from four sources in turn: the fixed list, the buttons of the controls page,
    // those of the settings page, and two prefixes followed by a weapon. The name is returned
    // unchanged; this step only makes sure that it is known.
    std::string ClickName(const Json& v, const std::string& pointer) const {
        const std::string name = String(v, pointer, "click");
        static const char* const kFixed[] = {"MainUI.start",           "WinUI.next",
                                             "LoseUI.restart",         "PauseUI.resume",
                                             "PauseUI.volume.down",    "PauseUI.volume.up",
                                             "PauseUI.music.down",     "PauseUI.music.up",
                                             "PauseUI.effects.down",   "PauseUI.effects.up",
                                             "PauseUI.interface.down", "PauseUI.interface.up"};
        for (const char* fixed : kFixed) {
            if (name == fixed) {
                return name;
            }
        }
        // These names come from the pages themselves, so a button added there can be clicked by a
        // script without a change here.
        for (const std::string& controls : game::UI::ControlsPage::ButtonNames()) {
            if (name == controls) {
                return name;
            }
        }
        for (const std::string& settings : game::UI::SettingsPage::ButtonNames()) {
            if (name == settings) {
                return name;
            }
        }
        for (const char* prefix : {"MainUI.upgrade.", "PlayUI.weapon."}) {
            const std::string p = prefix;
            // The tail after the prefix must be a weapon's name: "PlayUI.weapon.RPG" is tested as
            // "RPG". The prefix alone leaves an empty tail to look up.
            if (name.rfind(p, 0) == 0 && game::WeaponTypeFromName(name.substr(p.size()))) {
                return name;
            }
        }
        Fail(pointer, "click",
             "unknown button \"" + name +
                 "\" (MainUI.start, MainUI.upgrade.<Weapon>, PlayUI.weapon.<Weapon>, WinUI.next, "
                 "LoseUI.restart, PauseUI.resume, "
                 "PauseUI.<volume|music|effects|interface>.<down|up>, PauseUI.controls, "
                 "ControlsUI.<back|defaults|aim|invert>, ControlsUI.<mouse|stick>.<down|up>, "
                 "ControlsUI.<key|pad>.<action>; "
                 "weapons BuQiang, JiaTeLin, RPG)");
    }

    // Converts one step object. The first action field found in the chain below sets the kind, and
    // only() then refuses other fields, so a step carries one action. What a field of the result
    // means depends on the kind: frames is a wait's length or a timeout, and count is a snapshot
    // interval or a number of pigs.
    ScriptStep Step(const Json& v, const std::string& pointer) const {
        if (!v.is_object() || v.empty()) {
            Fail(pointer, "", "a step must be an object such as {\"wait\": 10}");
        }
        ScriptStep s;
        s.text = v.dump();
        // Catches misspelt options and mixed steps alike: {"wait": 10, "click": "WinUI.next"}
        // enters the "wait" branch and fails here on "click". The error points at the extra field
        // itself, not at the whole step.
        const auto only = [&](std::initializer_list<const char*> allowed) {
            for (const auto& [key, value] : v.items()) {
                bool known = false;
                for (const char* a : allowed) {
                    known = known || key == a;
                }
                if (!known) {
                    Fail(JsonChild(pointer, key), key, "is not a field of this step");
                }
            }
        };
        const auto child = [&](const char* key) { return JsonChild(pointer, key); };
        // The conditional steps have no default limit: leaving out "timeout" is an error, so a
        // script has to say how long it may wait for a condition. The seconds become frames, 2.5
        // giving 150.
        const auto timeout = [&]() {
            if (!v.contains("timeout")) {
                Fail(pointer, "timeout", "is required (seconds before the run fails)");
            }
            return FramesOf(Number(v["timeout"], child("timeout"), "timeout"));
        };
        if (v.contains("wait")) {
            only({"wait"});
            s.kind = ScriptStep::Kind::Wait;
            s.frames = Frames(v["wait"], child("wait"), "wait");
        } else if (v.contains("wait_seconds")) {
            only({"wait_seconds"});
            s.kind = ScriptStep::Kind::Wait;
            // Both wait forms yield the same kind, differing only in unit: "wait_seconds" of 0.5
            // and "wait" of 30 both store 30 frames.
            s.frames = FramesOf(Number(v["wait_seconds"], child("wait_seconds"), "wait_seconds"));
        } else if (v.contains("wait_until")) {
            only({"wait_until", "timeout"});
            s.kind = ScriptStep::Kind::WaitUntil;
            s.condition = Condition(v["wait_until"], child("wait_until"), "wait_until");
            s.frames = timeout();
        } else if (v.contains("autoplay_until")) {
            only({"autoplay_until", "timeout", "snapshot_every"});
            s.kind = ScriptStep::Kind::AutoplayUntil;
            s.condition = Condition(v["autoplay_until"], child("autoplay_until"), "autoplay_until");
            s.frames = timeout();
            if (v.contains("snapshot_every")) {
                // Frames lets 0 through, which would be no interval at all, so it is refused here.
                // The largest count, 5,184,000, fits an int. Without the field, count keeps its
                // default.
                s.count = static_cast<int>(
                    Frames(v["snapshot_every"], child("snapshot_every"), "snapshot_every"));
                if (s.count == 0) {
                    Fail(child("snapshot_every"), "snapshot_every",
                         "must be a whole number of frames of 1 or more");
                }
            }
        } else if (v.contains("click")) {
            only({"click"});
            s.kind = ScriptStep::Kind::Click;
            s.name = ClickName(v["click"], child("click"));
        } else if (v.contains("press")) {
            only({"press"});
            s.kind = ScriptStep::Kind::Press;
            s.point = Pair(v["press"], child("press"), "press");
        } else if (v.contains("move")) {
            only({"move"});
            s.kind = ScriptStep::Kind::Move;
            s.point = Pair(v["move"], child("move"), "move");
        } else if (v.contains("release")) {
            only({"release"});
            // The step takes no argument, but a JSON field needs a value; true is the one
            // accepted, so "release": false cannot pass for a release.
            if (v["release"] != Json(true)) {
                Fail(child("release"), "release", "must be true");
            }
            s.kind = ScriptStep::Kind::Release;
        } else if (v.contains("aim")) {
            only({"aim"});
            if (v["aim"] == Json("nearest")) {
                s.aimAt = ScriptStep::AimAt::Nearest;
            } else if (v["aim"] == Json("head")) {
                s.aimAt = ScriptStep::AimAt::Head;
            } else if (v["aim"] == Json("explosive")) {
                s.aimAt = ScriptStep::AimAt::Explosive;
            } else if (v["aim"] == Json("trap")) {
                s.aimAt = ScriptStep::AimAt::Trap;
            } else {
                Fail(child("aim"), "aim",
                     "must be \"nearest\", \"head\", \"explosive\" or \"trap\"");
            }
            s.kind = ScriptStep::Kind::Aim;
        } else if (v.contains("key") || v.contains("key_down") || v.contains("key_up")) {
            // The field found first is used for the allowed list, the value and the error text
            // alike. A step with both "key" and "key_down" is read as "key" and then refused by
            // only().
            const char* field = v.contains("key")        ? "key"
                                : v.contains("key_down") ? "key_down"
                                                         : "key_up";
            only({field});
            s.kind = v.contains("key")        ? ScriptStep::Kind::Key
                     : v.contains("key_down") ? ScriptStep::Kind::KeyDown
                                              : ScriptStep::Kind::KeyUp;
            s.key = KeyOf(v[field], child(field), field);
        } else if (v.contains("pad_axis")) {
            only({"pad_axis"});
            s.kind = ScriptStep::Kind::PadAxis;
            const Json& a = v["pad_axis"];
            // The shape is tested before the name is looked up. Any other shape gives no axis, and
            // the test below then stops at !axis without touching a[1], which may not exist.
            const auto axis = a.is_array() && a.size() == 2 && a[0].is_string()
                                  ? PadAxisNamed(a[0].get<std::string>())
                                  : std::nullopt;
            // Written as negated comparisons so that a value that compares false with everything,
            // as NaN does, is refused too. Both ends are allowed: ["leftx", -1] passes and
            // ["leftx", 1.5] does not.
            if (!axis || !a[1].is_number() || !(a[1].get<double>() >= -1) ||
                !(a[1].get<double>() <= 1)) {
                Fail(child("pad_axis"), "pad_axis",
                     "must be [NAME, VALUE] with an axis name (leftx, lefty, rightx, righty, "
                     "lefttrigger, righttrigger) and a value from -1 to 1, not " +
                         a.dump());
            }
            s.control = *axis;
            s.value = a[1].get<float>();
        } else if (v.contains("pad_button")) {
            only({"pad_button"});
            s.kind = ScriptStep::Kind::PadButton;
            const Json& b = v["pad_button"];
            // The same guard as for an axis: b[1] is read only when b is known to be a pair with a
            // known button name.
            const auto button = b.is_array() && b.size() == 2 && b[0].is_string()
                                    ? PadButtonNamed(b[0].get<std::string>())
                                    : std::nullopt;
            if (!button || !b[1].is_boolean()) {
                Fail(child("pad_button"), "pad_button",
                     "must be [NAME, DOWN] with a button name (a, b, x, y, back, guide, start, "
                     "leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft, "
                     "dpright) and true or false, not " +
                         b.dump());
            }
            s.control = *button;
            // A button shares the value field with the axes, so down is stored as 1 and up as 0.
            s.value = b[1].get<bool>() ? 1.0f : 0.0f;
        } else if (v.contains("mouse_look")) {
            only({"mouse_look"});
            s.kind = ScriptStep::Kind::MouseLook;
            s.point = Pair(v["mouse_look"], child("mouse_look"), "mouse_look");
        } else if (v.contains("pigs")) {
            only({"pigs"});
            s.kind = ScriptStep::Kind::Pigs;
            const Json& n = v["pigs"];
            // The number must be written as an integer: 12 passes, 12.0 does not. Zero is allowed,
            // and so is kMaxPigs itself.
            if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > kMaxPigs) {
                Fail(child("pigs"), "pigs",
                     "must be a whole number from 0 to " + std::to_string(kMaxPigs) + ", not " +
                         n.dump());
            }
            s.count = n.get<int>();
        } else if (v.contains("snapshot")) {
            only({"snapshot"});
            s.kind = ScriptStep::Kind::Snapshot;
            s.name = String(v["snapshot"], child("snapshot"), "snapshot");
        } else {
            // The object is known not to be empty from the test at the top, so there is a first
            // field to name in the error.
            Fail(pointer, v.begin().key(),
                 "unknown step (wait, wait_seconds, wait_until, click, press, move, release, "
                 "aim, autoplay_until, key, key_down, key_up, pad_axis, pad_button, mouse_look, "
                 "pigs, snapshot)");
        }
        return s;
    }

  private:
    const JsonDocument& doc_;
};

}  // namespace

// Rounds up, so a wait never ends early: 0.51 s is 30.6 frames and gives 31. Negative and
// non-finite input gives 0, and anything longer than a day is cut to 5,184,000 frames.
long FramesOf(double seconds) {
    // Held to the longest wait a script may ask for, so the cast below is always defined.
    seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, kMaxScriptSeconds) : 0.0;
    // A hair below a whole frame still counts as that frame: 0.5 s is 30 frames, not 31.
    return static_cast<long>(std::ceil(seconds / kFrameSeconds - 1e-6));
}

// Returns a script only if all of it is valid; the first problem throws. Fields may come in any
// order, and those left out keep the defaults of Script, except "steps", which is required.
Script ParseScript(const std::string& text, const std::string& file) {
    const JsonDocument doc = JsonDocument::Parse(text, file);
    const Reader r(doc);
    const Json& root = doc.root();
    if (!root.is_object()) {
        r.Fail("", "", "a script must be a JSON object with \"steps\"");
    }
    Script script;
    script.file = file;
    for (const auto& [key, value] : root.items()) {
        const std::string pointer = JsonChild("", key);
        if (key == "level") {
            // Both ends of the range are valid levels. The value is compared as a long long, so a
            // number too large for an int is refused before it is narrowed.
            if (!value.is_number_integer() || value.get<long long>() < 100001 ||
                value.get<long long>() > 100037) {
                r.Fail(pointer, key,
                       "must be a level id from 100001 to 100037, not " + value.dump());
            }
            script.level = value.get<int>();
        } else if (key == "seed") {
            // Any 64-bit seed, as on the command line.
            const std::optional<uint64_t> seed = IntegerIn<uint64_t>(value);
            if (!seed) {
                r.Fail(pointer, key,
                       "must be a whole number from 0 to " +
                           std::to_string(std::numeric_limits<uint64_t>::max()) + ", not " +
                           value.dump());
            }
            script.seed = *seed;
        } else if (key == "save") {
            if (!value.is_object()) {
                r.Fail(pointer, key, "must be an object of key -> int or record");
            }
            // Checked here so that WriteInitialSave can treat whatever is not an object as an int
            // that fits.
            for (const auto& [saveKey, saveValue] : value.items()) {
                if (!IntegerIn<int>(saveValue) && !saveValue.is_object()) {
                    r.Fail(JsonChild(pointer, saveKey), saveKey,
                           "a saved value must be an int or a record, not " + saveValue.dump());
                }
            }
            script.save = value;
        } else if (key == "steps") {
            if (!value.is_array()) {
                r.Fail(pointer, key, "must be a list of steps");
            }
            // Steps keep their order in the list, and the index goes into the pointer, so an error
            // is placed at the step that caused it. An empty list is accepted.
            for (size_t i = 0; i < value.size(); ++i) {
                script.steps.push_back(r.Step(value[i], JsonChild(pointer, i)));
            }
        } else {
            r.Fail(pointer, key, "is not a script field (level, seed, save, steps)");
        }
    }
    // Tested on the root rather than on script.steps, because an empty list is allowed while a
    // missing one is not.
    if (!root.contains("steps")) {
        r.Fail("", "steps", "is required");
    }
    return script;
}

// Reads at most kMaxScriptBytes, 4,194,304 bytes. The errors raised here carry an empty position,
// since no text has been parsed yet; those from ParseScript point into the file.
Script LoadScript(const std::string& path) {
    const RegularFileRead read = ReadRegularFile(path, kMaxScriptBytes);
    if (read.outcome == RegularFileRead::Outcome::Missing) {
        throw ContentError(path, {}, "", "cannot read the script file: there is no such file");
    }
    if (!read.ok()) {
        throw ContentError(path, {}, "", "cannot read the script file: " + read.why);
    }
    return ParseScript(read.text, path);
}

// Writes the script's "save" entries into a store in the folder. Meant to be called once per
// folder, before anything else saves there: a folder that already has a save file is refused, so
// script content is not mixed with an earlier save.
void WriteInitialSave(const Script& script, const std::filesystem::path& folder) {
    // Returns before the folder is looked at, so a script without save content also accepts a
    // folder that already has a save.
    if (script.save.empty()) {
        return;
    }
    SaveStore store(folder);
    // Has to come before the first write, which would otherwise create the very file this looks
    // for.
    if (std::filesystem::exists(store.file())) {
        throw ContentError(script.file, {}, "save",
                           "the save folder already holds " + store.file().string() +
                               "; a script's save content needs a fresh folder");
    }
    for (const auto& [key, value] : script.save.items()) {
        // Objects go in as records and the rest as ints, the two forms that ParseScript lets
        // through. The first entry that fails to be written ends the loop with an error.
        const bool written =
            value.is_object() ? store.SaveRecord(key, value) : store.SaveInt(key, value.get<int>());
        if (!written) {
            throw ContentError(script.file, {}, "save",
                               "cannot write the save content to " + store.file().string());
        }
    }
}

}  // namespace rg::app
