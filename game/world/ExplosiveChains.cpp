/*
 * Finds the explosives written in a scene's JSON and counts the pairs close enough to matter. Walk
 * goes down the object tree and hands each object's frame to its children, so the positions it
 * collects are in world space and can be compared directly. Malformed values fall back to defaults
 * instead of throwing.
 */
#include "game/world/ExplosiveChains.h"

#include "engine/math/Rotation.h"

namespace rg::game {
namespace {

Vec3 ReadVec3(const Json& o, const char* key, Vec3 otherwise) {
    // The vector is taken whole or not at all: [1, 2] and [1, "x", 3] both give the fallback.
    if (!o.contains(key) || !o[key].is_array() || o[key].size() != 3) {
        return otherwise;
    }
    const Json& v = o[key];
    if (!v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        return otherwise;
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Return the string at `key`, or "" (the scene may be broken: the count runs on any file).
std::string StringAt(const Json& o, const char* key) {
    return o.is_object() && o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : "";
}

bool IsExplosive(const Json& o) {
    const std::string templ = StringAt(o, "template");
    if (templ == "World/ZhaYaoTong" || templ == "World/ExplosionGoods") {
        return true;
    }
    if (o.contains("components") && o["components"].is_array()) {
        for (const Json& c : o["components"]) {
            const std::string type = StringAt(c, "type");
            if (type == "ZhaYaoTong" || type == "ExplosionGoods") {
                return true;
            }
        }
    }
    return false;
}

// A parent's frame: world = position + rotation * (scale * local).
struct Frame {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    // With a parent at (10, 0, 0), unrotated and at scale 2, a child at local (1, 0, 0) lands at x
    // = 10 + 2 * 1 = 12. The child's own scale affects only what lies below it.
    Frame Child(const Json& o) const {
        const Vec3 local = ReadVec3(o, "position", Vec3(0));
        const Quat turn = QuatFromEuler(ReadVec3(o, "rotation", Vec3(0)));
        return {position + rotation * (scale * local), rotation * turn,
                scale * ReadVec3(o, "scale", Vec3(1))};
    }
};

void Walk(const Json& o, const Frame& parent, std::vector<PlacedExplosive>& out) {
    if (!o.is_object()) {
        return;
    }
    const Frame frame = parent.Child(o);
    if (IsExplosive(o)) {
        out.push_back({StringAt(o, "name"), frame.position});
    }
    // An explosive's children are walked too, so one nested in another is listed as well, after
    // its parent.
    if (o.contains("children") && o["children"].is_array()) {
        for (const Json& child : o["children"]) {
            Walk(child, frame, out);
        }
    }
}

}  // namespace

std::vector<PlacedExplosive> FindExplosives(const Json& sceneRoot) {
    std::vector<PlacedExplosive> found;
    if (sceneRoot.is_object() && sceneRoot.contains("roots") && sceneRoot["roots"].is_array()) {
        for (const Json& root : sceneRoot["roots"]) {
            Walk(root, Frame{}, found);
        }
    }
    return found;
}

int CountPairsWithin(const std::vector<PlacedExplosive>& explosives, float reach) {
    int pairs = 0;
    for (size_t i = 0; i < explosives.size(); ++i) {
        // Starting at i + 1 counts each pair once and none with itself. Centres at x = 0, 4 and 8
        // with reach 5 give 2 pairs; a distance of exactly 5 would not count.
        for (size_t j = i + 1; j < explosives.size(); ++j) {
            pairs += glm::distance(explosives[i].position, explosives[j].position) < reach;
        }
    }
    return pairs;
}

}  // namespace rg::game
