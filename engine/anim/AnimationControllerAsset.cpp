/*
 * Turns controller JSON into a checked asset of layers, states, tracks and transitions, or throws
 * a ContentError at the first fault. The Parse overloads meet in one that fills a new asset
 * through Reader, which descends from layers to keys and extends a JSON pointer on the way so that
 * an error can name its place. A layer's states are read before its default state and transitions,
 * because those are checked against the state names. AnimationController relies on these checks
 * when it uses FindState results as indices.
 */
#include "engine/anim/AnimationControllerAsset.h"

#include <cmath>
#include <initializer_list>

#include "engine/content/ContentError.h"
#include "engine/content/JsonNumbers.h"
#include "engine/content/ResourceKinds.h"
#include "engine/content/ValueRanges.h"
#include "engine/math/Rotation.h"

namespace rg {
namespace {

using Json = nlohmann::json;

constexpr const char* kControllerKind = "animationController";
// The fastest a state may play its clip, in times its own speed.
constexpr double kMaxPlaybackSpeed = 1000;

std::shared_ptr<const AnimationControllerAsset> ParseControllerResource(const JsonDocument& doc,
                                                                        Resources&) {
    return AnimationControllerAsset::Parse(doc);
}

// Checks and reads the parts of one controller. It owns neither the source name nor the document,
// so both must outlive it. The `at` argument of its methods is the JSON pointer of the value being
// read.
struct Reader {
    const std::string& source;
    const JsonDocument* doc;  // positions, when the controller came from a file

    // Throws with the line and column when the document knows them. Otherwise the message ends
    // with the pointer, as in "missing (at /layers/0/states/1)", and the root's empty pointer
    // shows as "/".
    [[noreturn]] void Fail(const std::string& pointer, const std::string& field,
                           const std::string& message) const {
        SourcePos pos = doc ? doc->PosOf(pointer) : SourcePos{};
        if (pos.line > 0) {
            throw ContentError(source, pos, field, message);
        }
        throw ContentError(source, pos, field,
                           message + " (at " + (pointer.empty() ? "/" : pointer) + ")");
    }

    // Rejects a value that is not an object, then any unlisted field, so a misspelt optional field
    // is an error rather than a silent default. Callers run it first because their later lookups
    // by key need an object.
    void OnlyKeys(const Json& j, const std::string& at,
                  std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) {
            Fail(at, "", "expected an object");
        }
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* a : allowed) {
                known = known || key == a;
            }
            if (!known) {
                Fail(at + "/" + key, key, "unknown field");
            }
        }
    }

    // A missing optional string and a written "" give the same result. With `required` set, ""
    // still passes, so State checks for an empty name itself.
    std::string String(const Json& j, const std::string& at, const char* key, bool required) const {
        if (!j.contains(key)) {
            if (required) {
                Fail(at, key, "missing");
            }
            return {};
        }
        if (!j[key].is_string()) {
            Fail(at + "/" + key, key, "expected a string");
        }
        return j[key].get<std::string>();
    }

    // Times and speeds: none negative, and none that would hold a clip for more than an hour.
    double Number(const Json& j, const std::string& at, const char* key, double fallback,
                  double min, double max = ranges::kMaxSeconds) const {
        if (!j.contains(key)) {
            return fallback;
        }
        const Json& v = j[key];
        // is_number comes first because get on a string would throw a JSON error instead of a
        // ContentError. A speed of 1001 fails with "expected a number from 0.0 to 1000.0".
        if (!v.is_number() || !FiniteFloat(v.get<double>()) || v.get<double>() < min ||
            v.get<double>() > max) {
            Fail(at + "/" + key, key,
                 "expected a number from " + Json(min).dump() + " to " + Json(max).dump());
        }
        return v.get<double>();
    }

    Vec3 Vector(const Json& v, const std::string& at, const char* field) const {
        if (!v.is_array() || v.size() != 3) {
            Fail(at, field, "expected an array of 3 numbers");
        }
        Vec3 out;
        for (int i = 0; i < 3; ++i) {
            const Json& c = v[static_cast<size_t>(i)];
            if (!c.is_number() || !FiniteFloat(c.get<double>())) {
                Fail(at, field, "expected an array of 3 numbers");
            }
            out[i] = c.get<float>();
        }
        return out;
    }

    // Keys of one channel: [{"time": 0, "value": [x, y, z]}, ...], times rising.
    template <typename V, typename Convert>
    std::vector<Keyframe<V>> Keys(const Json& track, const std::string& at, const char* channel,
                                  Convert convert) const {
        std::vector<Keyframe<V>> keys;
        // An absent channel gives no keys and so is left alone, but a written empty list is an
        // error.
        if (!track.contains(channel)) {
            return keys;
        }
        const Json& list = track[channel];
        std::string listAt = at + "/" + channel;
        if (!list.is_array() || list.empty()) {
            Fail(listAt, channel, "expected a non-empty array of keys");
        }
        for (size_t i = 0; i < list.size(); ++i) {
            std::string keyAt = listAt + "/" + std::to_string(i);
            OnlyKeys(list[i], keyAt, {"time", "value"});
            if (!list[i].contains("time") || !list[i].contains("value")) {
                Fail(keyAt, channel, "a key needs \"time\" and \"value\"");
            }
            double time = Number(list[i], keyAt, "time", 0, 0);
            // SampleKeys needs sorted keys. Equal times pass: 0, 1, 1 is accepted, while 0, 2, 1
            // fails at key index 2.
            if (!keys.empty() && time < keys.back().time) {
                Fail(keyAt + "/time", "time", "key times must not go down");
            }
            keys.push_back({time, convert(Vector(list[i]["value"], keyAt + "/value", "value"))});
        }
        return keys;
    }

    AnimationTrack Track(const Json& j, const std::string& at) const {
        OnlyKeys(j, at, {"path", "position", "rotation", "scale"});
        AnimationTrack track;
        // A missing path becomes "", which AnimationController binds to its own object.
        track.path = String(j, at, "path", false);
        auto same = [](const Vec3& v) { return v; };
        track.position = Keys<Vec3>(j, at, "position", same);
        track.rotation =
            Keys<Quat>(j, at, "rotation", [](const Vec3& e) { return QuatFromEuler(e); });
        track.scale = Keys<Vec3>(j, at, "scale", same);
        return track;
    }

    AnimationState State(const Json& j, const std::string& at) const {
        OnlyKeys(j, at, {"name", "length", "loop", "speed", "tracks"});
        AnimationState state;
        state.name = String(j, at, "name", true);
        if (state.name.empty()) {
            Fail(at + "/name", "name", "a state needs a name");
        }
        state.speed = Number(j, at, "speed", 1, 0, kMaxPlaybackSpeed);
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) {
                Fail(at + "/loop", "loop", "expected true or false");
            }
            state.clip.loop = j["loop"].get<bool>();
        }
        if (j.contains("tracks")) {
            if (!j["tracks"].is_array()) {
                Fail(at + "/tracks", "tracks", "expected an array of tracks");
            }
            for (size_t i = 0; i < j["tracks"].size(); ++i) {
                state.clip.tracks.push_back(
                    Track(j["tracks"][i], at + "/tracks/" + std::to_string(i)));
            }
        }
        // Without a written length the clip ends at its last key.
        double lastKey = 0;
        for (const AnimationTrack& t : state.clip.tracks) {
            // Key times do not go down, so the last key has the channel's latest time. Rotation is
            // handled apart because its vector has another type.
            for (const auto* keys : {&t.position, &t.scale}) {
                lastKey = keys->empty() ? lastKey : std::max(lastKey, keys->back().time);
            }
            lastKey = t.rotation.empty() ? lastKey : std::max(lastKey, t.rotation.back().time);
        }
        // Position keys ending at 1.5 and rotation keys ending at 2 give a length of 2. A written
        // length replaces that, even a shorter one. With neither keys nor a written length the
        // clip has length 0, and normalizedTime reports 1.
        state.clip.length = Number(j, at, "length", lastKey, 0);
        return state;
    }

    AnimationTransition Transition(const Json& j, const std::string& at,
                                   const AnimationLayer& layer) const {
        OnlyKeys(j, at, {"from", "to", "trigger", "exitTime"});
        AnimationTransition t;
        t.from = String(j, at, "from", true);
        t.to = String(j, at, "to", true);
        t.trigger = String(j, at, "trigger", false);
        // The optional is set only when the field is written, so an exitTime of 0 still counts as
        // a condition while an absent one does not.
        if (j.contains("exitTime")) {
            t.exitTime = Number(j, at, "exitTime", 0, 0);
        }
        // "*" is stored as an empty from, which TakeTransition reads as any state. A written ""
        // fails the lookup below, since no state has an empty name.
        if (t.from == "*") {
            t.from.clear();
        } else if (layer.FindState(t.from) < 0) {
            Fail(at + "/from", "from", "no state named '" + t.from + "' in this layer");
        }
        if (layer.FindState(t.to) < 0) {
            Fail(at + "/to", "to", "no state named '" + t.to + "' in this layer");
        }
        // With neither condition the transition would be taken at the first update that finds the
        // layer in a matching state.
        if (t.trigger.empty() && !t.exitTime) {
            Fail(at, "trigger", "a transition needs a \"trigger\", an \"exitTime\" or both");
        }
        return t;
    }

    AnimationLayer Layer(const Json& j, const std::string& at) const {
        OnlyKeys(j, at, {"name", "states", "transitions", "defaultState"});
        AnimationLayer layer;
        layer.name = String(j, at, "name", false);
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
            Fail(at, "states", "a layer needs a non-empty \"states\" array");
        }
        for (size_t i = 0; i < j["states"].size(); ++i) {
            std::string stateAt = at + "/states/" + std::to_string(i);
            AnimationState state = State(j["states"][i], stateAt);
            // The new state is not in the list yet, so a hit is an earlier one. Unique names keep
            // FindState unambiguous.
            if (layer.FindState(state.name) >= 0) {
                Fail(stateAt + "/name", "name", "a second state named '" + state.name + "'");
            }
            layer.states.push_back(std::move(state));
        }
        layer.defaultState = String(j, at, "defaultState", false);
        // A missing or empty defaultState falls back to the first state, which exists because
        // "states" was checked to be non-empty.
        if (layer.defaultState.empty()) {
            layer.defaultState = layer.states.front().name;
        } else if (layer.FindState(layer.defaultState) < 0) {
            Fail(at + "/defaultState", "defaultState",
                 "no state named '" + layer.defaultState + "' in this layer");
        }
        if (j.contains("transitions")) {
            if (!j["transitions"].is_array()) {
                Fail(at + "/transitions", "transitions", "expected an array of transitions");
            }
            // Transition looks names up in layer.states, so that list must be complete by now.
            // File order is kept because TakeTransition takes the first match.
            for (size_t i = 0; i < j["transitions"].size(); ++i) {
                layer.transitions.push_back(Transition(
                    j["transitions"][i], at + "/transitions/" + std::to_string(i), layer));
            }
        }
        return layer;
    }
};

}  // namespace

RG_REGISTER_RESOURCE_KIND(AnimationControllerAsset, kControllerKind, &ParseControllerResource);

// Returns the first match of a linear scan. Callers that cast the result to size_t must rule out
// -1 first or rely on names that Parse has checked.
int AnimationLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<const AnimationControllerAsset> AnimationControllerAsset::Parse(
    const JsonDocument& doc) {
    return Parse(doc.root(), doc.file(), &doc);
}

std::shared_ptr<const AnimationControllerAsset> AnimationControllerAsset::Parse(
    const nlohmann::json& json, std::string source) {
    return Parse(json, std::move(source), nullptr);
}

std::shared_ptr<const AnimationControllerAsset> AnimationControllerAsset::Parse(
    const nlohmann::json& json, std::string source, const JsonDocument* doc) {
    auto asset = std::make_shared<AnimationControllerAsset>();
    // Reader keeps a reference to the source name, so the name must be in its final place before
    // Reader is made.
    asset->source_ = std::move(source);
    Reader reader{asset->source_, doc};
    reader.OnlyKeys(json, "", {"kind", "name", "layers"});
    // "kind" may be left out, but if written it must match; a value that is not a string compares
    // unequal and fails too.
    if (json.contains("kind") && json["kind"] != kControllerKind) {
        reader.Fail("/kind", "kind",
                    std::string("a controller file has \"kind\": \"") + kControllerKind + "\"");
    }
    if (!json.contains("layers") || !json["layers"].is_array() || json["layers"].empty()) {
        reader.Fail("", "layers", "a controller needs a non-empty \"layers\" array");
    }
    for (size_t i = 0; i < json["layers"].size(); ++i) {
        asset->layers_.push_back(reader.Layer(json["layers"][i], "/layers/" + std::to_string(i)));
    }
    return asset;
}

}  // namespace rg
