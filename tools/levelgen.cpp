// The level generator: reads the compact level blueprints (tools/levels/*.json) and writes each
// level's scene (content/Scenes/<scene>.json) and record (content/LevelData/<id>.json).
//
// A blueprint names the floor, pillars, blocks (cover, walls, platforms), props, the nodes the
// player stops at or passes through, and the spawners with their walking paths. The generator
// adds what every level needs: the ground collider on layer 4 under the floor and every block so
// the navigation mesh builds, a post under each node the player stops at, the navigation mesh
// and the reward box "EndBox" ahead of the end node, facing back at it. Each spawner's path
// record is computed here from its points exactly as the level editor would store it (point 0 at
// the spawner, ids in child order, world positions, the point sizes as ranges), so nothing
// derives paths while the game runs.
//
// Hazards (explosives, big barrels, fist traps, sliding containers) belong to each level, not
// to its arena: each level places its own, so the same arena holds different hazards from level
// to level.
//
// The output is deterministic: the same blueprints always give byte-identical files. `--check`
// writes nothing and exits 1 when a committed file differs from what the blueprints give.
// Exit codes: 0 done, 1 a broken blueprint or (with --check) a stale file, 2 bad arguments.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/content/ContentError.h"
#include "engine/content/JsonDocument.h"
#include "engine/content/ResourcePath.h"
#include "engine/content/Resources.h"
#include "engine/math/Rotation.h"
#include "engine/render/CoplanarSurfaceCheck.h"
#include "game/contracts/AITypeName.h"
#include "game/contracts/VehicleKinds.h"

namespace {

namespace fs = std::filesystem;
using Out = nlohmann::ordered_json;
using rg::ContentError;
using rg::Json;
using rg::JsonDocument;

constexpr int kGroundLayer = 4;        // the layer the navigation mesh and the floor ray use
constexpr float kEyeHeight = 1.7f;     // metres from a post's top up to the player's camera
constexpr float kEndBoxDistance = 14;  // metres from the end node to the reward box
constexpr int kFirstLevel = 100001;
constexpr int kLastLevel = 100037;

// ---------------------------------------------------------------------------------------------
// Reading a blueprint: every value is checked where it is read, and an error names the file, the
// line and column of the offending key and the field.

class Reader {
  public:
    Reader(const JsonDocument& doc, const std::string& file) : doc_(doc), file_(file) {}

    [[noreturn]] void Fail(const std::string& pointer, const std::string& field,
                           const std::string& message) const {
        throw ContentError(file_, doc_.PosOf(pointer), field, message);
    }

    const Json& At(const std::string& pointer) const {
        return doc_.root().at(Json::json_pointer(pointer));
    }

    // Refuse any key of the object at `pointer` that is not in `known`.
    void OnlyKeys(const std::string& pointer, std::initializer_list<const char*> known) const {
        const Json& object = At(pointer);
        if (!object.is_object()) {
            Fail(pointer, Field(pointer), "expected an object");
        }
        for (const auto& item : object.items()) {
            if (std::none_of(known.begin(), known.end(),
                             [&](const char* k) { return item.key() == k; })) {
                Fail(pointer + "/" + item.key(), item.key(), "unknown key");
            }
        }
    }

    bool Has(const std::string& pointer, const char* key) const {
        return At(pointer).contains(key);
    }

    float Number(const std::string& pointer, const char* key) const {
        const Json& v = Value(pointer, key);
        if (!v.is_number()) {
            Fail(pointer + "/" + key, key, "expected a number, found " + v.dump());
        }
        return v.get<float>();
    }
    float Number(const std::string& pointer, const char* key, float fallback) const {
        return Has(pointer, key) ? Number(pointer, key) : fallback;
    }
    float NonNegative(const std::string& pointer, const char* key, float fallback) const {
        float v = Number(pointer, key, fallback);
        if (v < 0) {
            Fail(pointer + "/" + key, key, "must not be negative");
        }
        return v;
    }
    int Int(const std::string& pointer, const char* key) const {
        const Json& v = Value(pointer, key);
        if (!v.is_number_integer()) {
            Fail(pointer + "/" + key, key, "expected a whole number, found " + v.dump());
        }
        return v.get<int>();
    }
    bool Bool(const std::string& pointer, const char* key) const {
        const Json& v = Value(pointer, key);
        if (!v.is_boolean()) {
            Fail(pointer + "/" + key, key, "expected true or false, found " + v.dump());
        }
        return v.get<bool>();
    }
    std::string String(const std::string& pointer, const char* key) const {
        const Json& v = Value(pointer, key);
        if (!v.is_string()) {
            Fail(pointer + "/" + key, key, "expected a string, found " + v.dump());
        }
        return v.get<std::string>();
    }
    // An array of `n` numbers, or of `n` or `n + 1` when `optionalLast` (a path point's range).
    std::vector<float> Numbers(const std::string& pointer, const std::string& field, size_t n,
                               bool optionalLast = false) const {
        const Json& v = At(pointer);
        const bool sizeOk = v.is_array() && (v.size() == n || (optionalLast && v.size() == n + 1));
        if (!sizeOk ||
            std::any_of(v.begin(), v.end(), [](const Json& e) { return !e.is_number(); })) {
            Fail(pointer, field,
                 "expected " + std::to_string(n) +
                     (optionalLast ? " or " + std::to_string(n + 1) : "") + " numbers, found " +
                     v.dump());
        }
        std::vector<float> out;
        for (const Json& e : v) {
            out.push_back(e.get<float>());
        }
        return out;
    }
    size_t ArraySize(const std::string& pointer, const char* key, bool required) const {
        if (!Has(pointer, key)) {
            if (required) {
                Fail(pointer, key, std::string("missing \"") + key + "\"");
            }
            return 0;
        }
        const Json& v = At(pointer + "/" + key);
        if (!v.is_array()) {
            Fail(pointer + "/" + key, key, "expected an array");
        }
        return v.size();
    }

  private:
    const Json& Value(const std::string& pointer, const char* key) const {
        if (!Has(pointer, key)) {
            Fail(pointer, key, std::string("missing \"") + key + "\"");
        }
        return At(pointer + "/" + key);
    }
    static std::string Field(const std::string& pointer) {
        return pointer.substr(pointer.rfind('/') + 1);
    }

    const JsonDocument& doc_;
    std::string file_;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

Vec3 ToVec3(const std::vector<float>& v) {
    return {v[0], v[1], v[2]};
}

// The horizontal facing of a yaw in degrees (yaw 0 looks along +z, 90 along +x).
Vec3 Forward(float yawDegrees) {
    const float r = yawDegrees * 3.14159265358979f / 180.0f;
    return {std::sin(r), 0, std::cos(r)};
}

enum class NodeKind { Fight, Path, End };

struct Node {
    Vec3 at;
    float yaw = 0, pitch = 0;
    NodeKind kind = NodeKind::Fight;
};

struct PathPoint {
    Vec3 at;
    float range = 0;
};

struct Spawner {
    rg::game::AIType type{};
    std::optional<rg::game::AIType> passenger;  // set for car spawners
    int count = 1;
    float delay = 0;
    int node = 0;
    std::vector<PathPoint> path;
};

struct Block {
    Vec3 at;    // centre of the bottom face
    Vec3 size;  // metres
    float yaw = 0;
    std::string material;
    std::string mesh;
};

// A material the blueprints define: written as "Materials/<name>" beside the hand-made ones.
struct MaterialColor {
    int r = 255, g = 255, b = 255;
    int pattern = 0;  // surface detail drawn in (see kPatterns), 0 for none
    float patternScale = 1;
    std::string definedIn;
};

// Surface details a material may draw in, by the name a blueprint gives them.
constexpr std::array<const char*, 5> kPatterns = {"", "noise", "planks", "bricks", "tiles"};

struct Prop {
    std::string templatePath;
    Vec3 at;
    float yaw = 0;
};

// A hazard kind: the template it copies and what an entry may add to it.
struct HazardKind {
    const char* name;
    const char* templatePath;
    bool explosive;  // takes "damage"
    bool travels;    // takes "travel"
};

constexpr HazardKind kHazardKinds[] = {
    {"explosive", "World/ExplosionGoods", true, false},
    {"barrel", "World/ZhaYaoTong", true, false},
    {"fistTrap", "World/TrapFist", false, false},
    {"mechanism", "World/SlidingContainer", false, true},
};

// Default travel of a mechanism along its forward, metres.
constexpr float kDefaultTravel = 10;

struct Hazard {
    const HazardKind* kind = nullptr;
    Vec3 at;
    float yaw = 0;
    std::optional<int> damage;  // explosives: the blast's base damage, else the template's
    float travel = kDefaultTravel;
};

struct Blueprint {
    int id = 0;
    std::string scene;
    float fogStart = 30, fogEnd = 170;
    Out sky;  // the sky and sun, handed to the scene as written (null: the default day)
    std::string posts = "zhuZi";  // the material of the node posts and of unmarked blocks
    float floorMinX = 0, floorMinZ = 0, floorMaxX = 0, floorMaxZ = 0;
    std::vector<Block> blocks;  // pillars and blocks alike, in blueprint order
    std::vector<Block> decor;   // drawn only: no collider, so nothing walks on or stops at it
    std::vector<Prop> props;
    std::vector<Hazard> hazards;  // the level's own, never taken from its arena
    std::vector<Node> nodes;
    std::vector<Spawner> spawners;
};

bool SafeName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Where a prefab is put: its pieces turn by `yaw` about their origin, then move to `at`.
struct Placement {
    Vec3 at;
    float yaw = 0;

    Vec3 Apply(const Vec3& v) const {
        const float r = yaw * 3.14159265358979f / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        // A turn by yaw about +y, matching the scene's yaw (yaw 90 takes +z to +x).
        return {at.x + c * v.x + s * v.z, at.y + v.y, at.z - s * v.x + c * v.z};
    }
};

// The pieces of a layout: what an arena, a prefab or a level adds to the scene.
struct Pieces {
    std::vector<Block> blocks;
    std::vector<Block> decor;
    std::vector<Prop> props;
};

void Place(const Pieces& from, const Placement& where, Blueprint& bp) {
    for (Block b : from.blocks) {
        b.at = where.Apply(b.at);
        b.yaw += where.yaw;
        bp.blocks.push_back(b);
    }
    for (Block b : from.decor) {
        b.at = where.Apply(b.at);
        b.yaw += where.yaw;
        bp.decor.push_back(b);
    }
    for (Prop p : from.props) {
        p.at = where.Apply(p.at);
        p.yaw += where.yaw;
        bp.props.push_back(p);
    }
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the blueprints share: the arenas, the prefabs and the materials they define, each read
// once. Arenas live in "arenas/", prefabs in "prefabs/" beside the level blueprints.
class Library {
  public:
    explicit Library(fs::path folder) : folder_(std::move(folder)) {}

    const fs::path& folder() const { return folder_; }
    const std::map<std::string, MaterialColor>& materials() const { return materials_; }

    // The file of an arena or prefab called `name`, or nothing.
    std::optional<fs::path> FileOf(const char* kind, const std::string& name) const {
        const fs::path file = folder_ / kind / (name + ".json");
        if (!SafeName(name) || !fs::is_regular_file(file)) {
            return std::nullopt;
        }
        return file;
    }

    // Remember a material; the same name defined twice must give the same colour.
    void DefineMaterial(const Reader& r, const std::string& pointer, const std::string& name,
                        const std::string& file) {
        if (!SafeName(name)) {
            r.Fail(pointer, name, "a material name is letters, digits and '_'");
        }
        // [r, g, b] or [r, g, b, "pattern"] or [r, g, b, "pattern", tile metres]
        const Json& v = r.At(pointer);
        const bool patterned = v.is_array() && v.size() >= 4 && v.size() <= 5;
        const std::vector<float> c = patterned ? std::vector<float>{} : r.Numbers(pointer, name, 3);
        MaterialColor m;
        m.definedIn = file;
        if (patterned) {
            std::vector<float> rgb;
            for (size_t i = 0; i < 3; ++i) {
                if (!v[i].is_number()) {
                    r.Fail(pointer, name, "expected [r, g, b] or [r, g, b, \"pattern\", metres]");
                }
                rgb.push_back(v[i].get<float>());
            }
            const auto known = std::find_if(kPatterns.begin() + 1, kPatterns.end(), [&](auto k) {
                return v[3].is_string() && v[3].get<std::string>() == k;
            });
            if (known == kPatterns.end()) {
                r.Fail(pointer, name, "a pattern is noise, planks, bricks or tiles");
            }
            m.pattern = int(known - kPatterns.begin());
            if (v.size() == 5) {
                if (!v[4].is_number() || v[4].get<float>() <= 0) {
                    r.Fail(pointer, name, "a pattern's tile size is metres above 0");
                }
                m.patternScale = v[4].get<float>();
            }
            return Remember(r, pointer, name, rgb, m);
        }
        Remember(r, pointer, name, c, m);
    }

    void Remember(const Reader& r, const std::string& pointer, const std::string& name,
                  const std::vector<float>& c, MaterialColor m) {
        if (std::any_of(c.begin(), c.end(), [](float v) { return v < 0 || v > 255; })) {
            r.Fail(pointer, name, "a colour channel lies from 0 to 255");
        }
        m.r = int(std::lround(c[0]));
        m.g = int(std::lround(c[1]));
        m.b = int(std::lround(c[2]));
        auto [it, fresh] = materials_.emplace(name, m);
        // A pattern given in one place holds wherever the material is named without one.
        if (!fresh && it->second.pattern == 0) {
            it->second.pattern = m.pattern;
            it->second.patternScale = m.patternScale;
        }
        const bool otherPattern = m.pattern != 0 && it->second.pattern != m.pattern;
        if (!fresh &&
            (it->second.r != m.r || it->second.g != m.g || it->second.b != m.b || otherPattern)) {
            r.Fail(pointer, name,
                   "material \"" + name + "\" has another colour in " + it->second.definedIn);
        }
    }

    const Pieces& Prefab(const Reader& r, const std::string& pointer, const std::string& name);

  private:
    fs::path folder_;
    std::map<std::string, MaterialColor> materials_;
    std::map<std::string, Pieces> prefabs_;
};

void ReadBlockList(const Reader& r, const char* key, const std::string& material,
                   const std::string& mesh, bool solid, std::vector<Block>& out) {
    const size_t n = r.ArraySize("", key, false);
    for (size_t i = 0; i < n; ++i) {
        const std::string p = std::string("/") + key + "/" + std::to_string(i);
        r.OnlyKeys(p, {"at", "size", "yaw", "material", "mesh"});
        Block b;
        b.at = ToVec3(r.Numbers(p + "/at", "at", 3));
        b.size = ToVec3(r.Numbers(p + "/size", "size", 3));
        if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) {
            r.Fail(p + "/size", "size", "every side must be positive");
        }
        b.yaw = r.Number(p, "yaw", 0);
        b.material = r.Has(p, "material") ? r.String(p, "material") : material;
        if (!SafeName(b.material)) {
            r.Fail(p + "/material", "material", "a material name is letters, digits and '_'");
        }
        b.mesh = r.Has(p, "mesh") ? r.String(p, "mesh") : mesh;
        // Solids need a collider of their shape; drawn-only pieces may take any primitive.
        const bool known =
            b.mesh == "Box" || b.mesh == "Cylinder" ||
            (!solid && (b.mesh == "Sphere" || b.mesh == "Cone" || b.mesh == "Capsule"));
        if (!known) {
            r.Fail(p + "/mesh", "mesh",
                   solid ? "expected \"Box\" or \"Cylinder\""
                         : "expected \"Box\", \"Cylinder\", \"Sphere\", \"Cone\" or \"Capsule\"");
        }
        out.push_back(b);
    }
}

void ReadMaterials(const Reader& r, const std::string& file, Library& library) {
    if (!r.Has("", "materials")) {
        return;
    }
    const Json& all = r.At("/materials");
    if (!all.is_object()) {
        r.Fail("/materials", "materials", "expected an object of name: [r, g, b]");
    }
    for (const auto& item : all.items()) {
        library.DefineMaterial(r, "/materials/" + item.key(), item.key(), file);
    }
}

// The pieces a file gives itself: pillars, blocks, decor and props, without placed prefabs.
Pieces ReadOwnPieces(const Reader& r) {
    Pieces pieces;
    ReadBlockList(r, "pillars", "zhuZi", "Box", true, pieces.blocks);
    ReadBlockList(r, "blocks", "zhuZi", "Box", true, pieces.blocks);
    ReadBlockList(r, "decor", "zhuZi", "Box", false, pieces.decor);
    for (size_t i = 0, n = r.ArraySize("", "props", false); i < n; ++i) {
        const std::string p = "/props/" + std::to_string(i);
        r.OnlyKeys(p, {"template", "at", "yaw"});
        Prop prop;
        prop.templatePath = r.String(p, "template");
        if (std::string why = rg::CheckResourcePath(prop.templatePath); !why.empty()) {
            r.Fail(p + "/template", "template", why);
        }
        prop.at = ToVec3(r.Numbers(p + "/at", "at", 3));
        prop.yaw = r.Number(p, "yaw", 0);
        pieces.props.push_back(prop);
    }
    return pieces;
}

const Pieces& Library::Prefab(const Reader& r, const std::string& pointer,
                              const std::string& name) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) {
        return it->second;
    }
    const std::optional<fs::path> file = FileOf("prefabs", name);
    if (!file) {
        r.Fail(pointer, "prefab", "no prefab \"" + name + "\" in prefabs/");
    }
    const std::string fileName = file->string();
    JsonDocument doc = JsonDocument::Parse(ReadText(*file), fileName);
    Reader pr(doc, fileName);
    pr.OnlyKeys("", {"prefab", "materials", "pillars", "blocks", "decor", "props"});
    if (pr.String("", "prefab") != name) {
        pr.Fail("/prefab", "prefab", "a prefab file names the prefab it holds: \"" + name + "\"");
    }
    ReadMaterials(pr, fileName, *this);
    return prefabs_.emplace(name, ReadOwnPieces(pr)).first->second;
}

// The pieces of a file with its prefabs placed ("place": [{"prefab", "at", "yaw"}]).
void ReadPieces(const Reader& r, const std::string& file, Library& library, Blueprint& bp) {
    ReadMaterials(r, file, library);
    Place(ReadOwnPieces(r), Placement{}, bp);
    for (size_t i = 0, n = r.ArraySize("", "place", false); i < n; ++i) {
        const std::string p = "/place/" + std::to_string(i);
        r.OnlyKeys(p, {"prefab", "at", "yaw"});
        const Pieces& prefab = library.Prefab(r, p + "/prefab", r.String(p, "prefab"));
        Place(prefab, Placement{ToVec3(r.Numbers(p + "/at", "at", 3)), r.Number(p, "yaw", 0)}, bp);
    }
}

rg::game::AIType UnitType(const Reader& r, const std::string& pointer, const char* key) {
    const std::string name = r.String(pointer, key);
    std::optional<rg::game::AIType> type = rg::game::AITypeFromName(name);
    if (!type) {
        r.Fail(pointer + "/" + key, key, "no unit type \"" + name + "\"");
    }
    return *type;
}

void ReadFog(const Reader& r, Blueprint& bp) {
    if (r.Has("", "fog")) {
        std::vector<float> fog = r.Numbers("/fog", "fog", 2);
        if (fog[0] < 0 || fog[1] <= fog[0]) {
            r.Fail("/fog", "fog", "expected [start, end] metres with start < end");
        }
        bp.fogStart = fog[0];
        bp.fogEnd = fog[1];
    }
}

// The sky over a level and the material its posts take; a level's own win over its arena's.
void ReadLook(const Reader& r, Blueprint& bp) {
    if (r.Has("", "sky")) {
        r.OnlyKeys("/sky", {"zenith", "horizon", "ground", "sun", "sunColor", "ambient"});
        bp.sky = Out::parse(r.At("/sky").dump());
    }
    if (r.Has("", "posts")) {
        bp.posts = r.String("", "posts");
        if (!SafeName(bp.posts)) {
            r.Fail("/posts", "posts", "a material name is letters, digits and '_'");
        }
    }
}

void ReadFloor(const Reader& r, Blueprint& bp) {
    if (!r.Has("", "floor")) {
        r.Fail("", "floor", "missing \"floor\"");
    }
    std::vector<float> floor = r.Numbers("/floor", "floor", 4);
    bp.floorMinX = floor[0];
    bp.floorMinZ = floor[1];
    bp.floorMaxX = floor[2];
    bp.floorMaxZ = floor[3];
    if (bp.floorMaxX <= bp.floorMinX || bp.floorMaxZ <= bp.floorMinZ) {
        r.Fail("/floor", "floor", "expected [minX, minZ, maxX, maxZ] with min < max");
    }
}

void ReadNodes(const Reader& r, Blueprint& bp) {
    const size_t nodeCount = r.ArraySize("", "nodes", true);
    for (size_t i = 0; i < nodeCount; ++i) {
        const std::string p = "/nodes/" + std::to_string(i);
        r.OnlyKeys(p, {"at", "yaw", "pitch", "kind"});
        Node node;
        node.at = ToVec3(r.Numbers(p + "/at", "at", 3));
        node.yaw = r.Number(p, "yaw", 0);
        node.pitch = r.Number(p, "pitch", 0);
        const std::string kind = r.String(p, "kind");
        if (kind == "fight") {
            node.kind = NodeKind::Fight;
        } else if (kind == "path") {
            node.kind = NodeKind::Path;
        } else if (kind == "end") {
            node.kind = NodeKind::End;
        } else {
            r.Fail(p + "/kind", "kind", "expected \"fight\", \"path\" or \"end\"");
        }
        // The level starts by fighting at node 0 and ends on arriving at its one end node.
        if (i == 0 && node.kind != NodeKind::Fight) {
            r.Fail(p + "/kind", "kind", "the first node is where the level's fight begins");
        }
        if ((node.kind == NodeKind::End) != (i + 1 == nodeCount)) {
            r.Fail(p + "/kind", "kind", "the last node, and only it, is the end node");
        }
        if (i > 0) {
            const Vec3& prev = bp.nodes.back().at;
            if (std::abs(prev.x - node.at.x) + std::abs(prev.y - node.at.y) +
                    std::abs(prev.z - node.at.z) <
                1) {
                r.Fail(p + "/at", "at", "a node needs room from the one before it to travel");
            }
        }
        bp.nodes.push_back(node);
    }
    if (nodeCount < 2) {
        r.Fail("/nodes", "nodes", "a level needs a fight node and an end node");
    }
}

// A vehicle kind (Car, MotoBike, Helicopter, Ballon) is written as a car spawner. Its seats decide
// who rides, so `passenger` is optional and only noted in the marker (the game does not read it);
// it defaults to the kind the vehicle seats first. Each spawner makes one vehicle, since several
// would appear inside each other, and a motorbike or helicopter comes with its node's fight (no
// delay): its sniper is started when the fight begins, and one that arrives later never fights.
void ReadVehicle(const Reader& r, const std::string& p, Spawner& s) {
    using rg::game::AIType;
    if (!rg::game::IsVehicleType(s.type)) {
        if (r.Has(p, "passenger")) {
            r.Fail(p + "/passenger", "passenger", "only a vehicle carries passengers");
        }
        return;
    }
    const bool sniperSeats = s.type == AIType::Helicopter || s.type == AIType::Ballon;
    s.passenger = r.Has(p, "passenger") ? UnitType(r, p, "passenger")
                                        : (sniperSeats ? AIType::Sniper : AIType::AI);
    if (s.count != 1) {
        r.Fail(p + "/count", "count", "a vehicle spawner makes one vehicle");
    }
    if (rg::game::StartsPassengersWithFight(s.type) && s.delay > 0) {
        r.Fail(p + "/delay", "delay",
               "a " + std::string(rg::game::AITypeName(s.type)) +
                   " comes with its node's fight: its sniper starts when the fight begins");
    }
}

void ReadHazards(const Reader& r, Blueprint& bp) {
    for (size_t i = 0, n = r.ArraySize("", "hazards", false); i < n; ++i) {
        const std::string p = "/hazards/" + std::to_string(i);
        r.OnlyKeys(p, {"kind", "at", "yaw", "damage", "travel"});
        Hazard h;
        const std::string kind = r.String(p, "kind");
        for (const HazardKind& k : kHazardKinds) {
            if (kind == k.name) {
                h.kind = &k;
            }
        }
        if (!h.kind) {
            r.Fail(p + "/kind", "kind",
                   "no hazard kind \"" + kind + "\" (explosive, barrel, fistTrap or mechanism)");
        }
        h.at = ToVec3(r.Numbers(p + "/at", "at", 3));
        h.yaw = r.Number(p, "yaw", 0);
        if (r.Has(p, "damage")) {
            if (!h.kind->explosive) {
                r.Fail(p + "/damage", "damage", "only explosives take a damage");
            }
            h.damage = r.Int(p, "damage");
            if (*h.damage < 0) {
                r.Fail(p + "/damage", "damage", "a blast's damage is not negative");
            }
        }
        if (r.Has(p, "travel")) {
            if (!h.kind->travels) {
                r.Fail(p + "/travel", "travel", "only a mechanism travels");
            }
            h.travel = r.Number(p, "travel");
            if (h.travel <= 0) {
                r.Fail(p + "/travel", "travel", "a mechanism travels a positive distance");
            }
        }
        bp.hazards.push_back(h);
    }
}

void ReadSpawners(const Reader& r, Blueprint& bp) {
    const size_t nodeCount = bp.nodes.size();
    for (size_t i = 0, n = r.ArraySize("", "spawners", false); i < n; ++i) {
        const std::string p = "/spawners/" + std::to_string(i);
        r.OnlyKeys(p, {"type", "passenger", "count", "delay", "node", "range", "path"});
        Spawner s;
        s.type = UnitType(r, p, "type");
        s.count = r.Has(p, "count") ? r.Int(p, "count") : 1;
        if (s.count < 1) {
            r.Fail(p + "/count", "count", "a spawner makes at least one unit");
        }
        s.delay = r.NonNegative(p, "delay", 0);
        ReadVehicle(r, p, s);
        s.node = r.Int(p, "node");
        if (s.node < 0 || static_cast<size_t>(s.node) >= nodeCount) {
            r.Fail(p + "/node", "node", "no node " + std::to_string(s.node) + " in this level");
        }
        if (bp.nodes[static_cast<size_t>(s.node)].kind == NodeKind::End) {
            r.Fail(p + "/node", "node", "the end node has no fight: its units would never be met");
        }
        const float range = r.NonNegative(p, "range", 1);
        const size_t points = r.ArraySize(p, "path", true);
        if (points == 0) {
            r.Fail(p + "/path", "path", "a path starts at the spawner: give at least one point");
        }
        for (size_t k = 0; k < points; ++k) {
            const std::string pp = p + "/path/" + std::to_string(k);
            std::vector<float> v = r.Numbers(pp, "path", 3, true);
            PathPoint point{ToVec3(v), v.size() == 4 ? v[3] : range};
            if (point.range < 0) {
                r.Fail(pp, "path", "a point's range must not be negative");
            }
            s.path.push_back(point);
        }
        bp.spawners.push_back(s);
    }
}

// The ground plan of an arena: its floor, fog, materials, pieces and placed prefabs. Every level
// in it walks its own route (nodes) with its own fights (spawners).
void ReadArena(const Reader& level, const std::string& name, Library& library, Blueprint& bp) {
    const std::optional<fs::path> file = library.FileOf("arenas", name);
    if (!file) {
        level.Fail("/arena", "arena", "no arena \"" + name + "\" in arenas/");
    }
    const std::string fileName = file->string();
    JsonDocument doc = JsonDocument::Parse(ReadText(*file), fileName);
    Reader r(doc, fileName);
    r.OnlyKeys("", {"arena", "fog", "sky", "posts", "floor", "materials", "pillars", "blocks",
                    "decor", "props", "place"});
    if (r.String("", "arena") != name) {
        r.Fail("/arena", "arena", "an arena file names the arena it holds: \"" + name + "\"");
    }
    ReadFog(r, bp);
    ReadLook(r, bp);
    ReadFloor(r, bp);
    ReadPieces(r, fileName, library, bp);
}

// A level either lays out its own ground (floor, pieces) or stands in an arena, to which it may
// add pieces of its own; either way it gives its own nodes and spawners.
Blueprint ReadBlueprint(const fs::path& file, Library& library) {
    const std::string name = file.string();
    JsonDocument doc = JsonDocument::Parse(ReadText(file), name);
    Reader r(doc, name);
    r.OnlyKeys("", {"id", "scene", "arena", "fog", "sky", "posts", "floor", "materials", "pillars",
                    "blocks", "decor", "props", "place", "hazards", "nodes", "spawners"});

    Blueprint bp;
    bp.id = r.Int("", "id");
    if (bp.id < kFirstLevel || bp.id > kLastLevel) {
        r.Fail("/id", "id", "a level id lies from 100001 to 100037");
    }
    bp.scene = r.String("", "scene");
    if (!SafeName(bp.scene)) {
        r.Fail("/scene", "scene", "a scene name is letters, digits and '_'");
    }
    if (r.Has("", "arena")) {
        if (r.Has("", "floor")) {
            r.Fail("/floor", "floor", "the floor comes from the arena");
        }
        ReadArena(r, r.String("", "arena"), library, bp);
    } else {
        ReadFloor(r, bp);
    }
    ReadFog(r, bp);  // a level's own fog wins over its arena's
    ReadLook(r, bp);
    ReadPieces(r, name, library, bp);
    ReadNodes(r, bp);
    ReadHazards(r, bp);
    ReadSpawners(r, bp);
    return bp;
}

// ---------------------------------------------------------------------------------------------
// Writing a scene.

// Numbers are written rounded to the millimetre, so the files read well and never depend on the
// last bits of a float.
double Round(float v) {
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}
Out Array(const Vec3& v) {
    return Out::array({Round(v.x), Round(v.y), Round(v.z)});
}
Out Array(float x, float y, float z) {
    return Array(Vec3{x, y, z});
}

Out Component(const std::string& type, Out fields = Out::object()) {
    Out c = {{"type", type}};
    if (!fields.empty()) {
        c["fields"] = std::move(fields);
    }
    return c;
}

// A solid piece of the level: drawn with a shared material and a ground collider, so it blocks
// bullets and walkers and the navigation mesh takes it in.
Out Solid(const std::string& name, const Block& b) {
    Out o = {{"name", name},
             {"layer", kGroundLayer},
             {"position", Array(b.at.x, b.at.y + b.size.y / 2, b.at.z)}};
    if (b.yaw != 0) {
        o["rotation"] = Array(0, b.yaw, 0);
    }
    o["scale"] = Array(b.size);
    Out components = Out::array();
    components.push_back(Component("MeshRenderer", {{"mesh", b.mesh}, {"material", b.material}}));
    if (b.mesh == "Box") {
        components.push_back(Component("BoxCollider"));
    } else {
        // A unit cylinder mesh spans radius 0.5 and height 1 before the object's scale.
        components.push_back(Component("CylinderCollider", {{"radius", 0.5}, {"height", 1}}));
    }
    o["components"] = std::move(components);
    return o;
}

Out Group(const std::string& name, Out children) {
    Out o = {{"name", name}};
    if (!children.empty()) {
        o["children"] = std::move(children);
    }
    return o;
}

// The level's hazards as copies of their templates. A mechanism's end marker "End" and its rails
// "Rails" are moved to match its travel; an explosive's damage overrides its template's.
Out HazardObjects(const Blueprint& bp) {
    Out hazards = Out::array();
    for (size_t i = 0; i < bp.hazards.size(); ++i) {
        const Hazard& h = bp.hazards[i];
        Out o = {{"template", h.kind->templatePath},
                 {"name", "Hazard" + std::to_string(i)},
                 {"position", Array(h.at)}};
        if (h.yaw != 0) {
            o["rotation"] = Array(0, h.yaw, 0);
        }
        Out overrides = Out::array();
        if (h.damage) {
            const std::string type = h.kind->templatePath == std::string("World/ZhaYaoTong")
                                         ? "ZhaYaoTong"
                                         : "ExplosionGoods";
            overrides.push_back(
                {{"path", "."}, {"component", type}, {"fields", {{"damage", *h.damage}}}});
        }
        if (h.kind->travels) {
            overrides.push_back({{"path", "End"}, {"position", Array(0, 0, h.travel)}});
            // The rails run from behind the start to beyond the end.
            overrides.push_back({{"path", "Rails"},
                                 {"position", Array(0, 0.04f, h.travel * 0.5f)},
                                 {"scale", Array(1, 1, h.travel + 3)}});
        }
        if (!overrides.empty()) {
            o["overrides"] = std::move(overrides);
        }
        hazards.push_back(std::move(o));
    }
    return hazards;
}

Out NodeObject(size_t index, const Node& node) {
    Out fields = {{"index", static_cast<int>(index)}};
    if (node.kind == NodeKind::End) {
        fields["isEnd"] = true;
    }
    if (node.kind == NodeKind::Path) {
        fields["isPath"] = true;
    }
    return {{"name", "Node" + std::to_string(index)},
            {"position", Array(node.at)},
            {"rotation", Array(node.pitch, node.yaw, 0)},
            {"components", Out::array({Component("LevelNodeSpawner", fields)})}};
}

// A spawner sits at its first path point, unturned and unscaled, so each point's world position
// is the spawner's plus the point's local offset. Its stored path lists the points in child order.
Out SpawnerObject(size_t index, const Spawner& s) {
    const Vec3 origin = s.path.front().at;
    Out points = Out::array();
    Out children = Out::array();
    for (size_t k = 0; k < s.path.size(); ++k) {
        const PathPoint& p = s.path[k];
        points.push_back(
            {{"id", static_cast<int>(k)}, {"position", Array(p.at)}, {"range", Round(p.range)}});
        const Vec3 local =
            k == 0 ? Vec3{} : Vec3{p.at.x - origin.x, p.at.y - origin.y, p.at.z - origin.z};
        children.push_back(
            {{"name", "Point" + std::to_string(k)},
             {"position", Array(local)},
             {"components", Out::array({Component("Point", {{"size", Round(p.range)}})})}});
    }
    const int id = static_cast<int>(index) + 1;
    Out fields = {{"id", id},
                  {"delay", Round(s.delay)},
                  {"aiCount", s.count},
                  {"aiType", static_cast<int>(s.type)},  // unit kinds are stored by value
                  {"aiMovePathData", {{"id", id}, {"pathPoints", std::move(points)}}},
                  {"nodeIndex", s.node}};
    if (s.passenger) {
        fields["passengerAIType"] = static_cast<int>(*s.passenger);
    }
    return {{"name", "Spawner" + std::to_string(index)},
            {"position", Array(origin)},
            {"components",
             Out::array({Component(s.passenger ? "CarAISpawner" : "LevelAISpawner", fields)})},
            {"children", std::move(children)}};
}

// The ground slab under the whole level.
Block FloorOf(const Blueprint& bp) {
    return {{(bp.floorMinX + bp.floorMaxX) / 2, -1, (bp.floorMinZ + bp.floorMaxZ) / 2},
            {bp.floorMaxX - bp.floorMinX, 1, bp.floorMaxZ - bp.floorMinZ},
            0,
            "dimian",
            "Box"};
}

// A clear day, for a level whose blueprint names no sky.
const Out& DefaultSky() {
    static const Out sky = {{"zenith", Out::array({84, 150, 228, 255})},
                            {"horizon", Out::array({214, 230, 242, 255})},
                            {"ground", Out::array({150, 140, 120, 255})},
                            {"sun", Out::array({0.75, -1, 0.3})},
                            {"sunColor", Out::array({255, 246, 228, 255})},
                            {"ambient", 0.32}};
    return sky;
}

Out SceneOf(const Blueprint& bp) {
    Out roots = Out::array();

    roots.push_back(Solid("Floor", FloorOf(bp)));
    roots.push_back(
        {{"name", "Navigation"},
         {"components",
          Out::array({Component("NavigationMesh", {{"cellSize", 0.25}, {"cellHeight", 0.1}})})}});

    Out solids = Out::array();
    for (size_t i = 0; i < bp.blocks.size(); ++i) {
        Block b = bp.blocks[i];
        if (b.material == "zhuZi") {
            b.material = bp.posts;  // an unmarked block is built like the posts
        }
        solids.push_back(Solid("Block" + std::to_string(i), b));
    }
    // The player stands on a post at every node where the fight stops the travel.
    for (size_t i = 0; i < bp.nodes.size(); ++i) {
        const Node& n = bp.nodes[i];
        if (n.kind != NodeKind::Path && n.at.y - kEyeHeight > 0.1f) {
            Block post{
                {n.at.x, 0, n.at.z}, {2.4f, n.at.y - kEyeHeight, 2.4f}, n.yaw, bp.posts, "Box"};
            solids.push_back(Solid("Post" + std::to_string(i), post));
        }
    }
    roots.push_back(Group("Architecture", std::move(solids)));

    // Drawn-only pieces: markings, roofs out of reach, the far backdrop.
    Out decor = Out::array();
    for (size_t i = 0; i < bp.decor.size(); ++i) {
        const Block& b = bp.decor[i];
        Out o = {{"name", "Decor" + std::to_string(i)},
                 {"position", Array(b.at.x, b.at.y + b.size.y / 2, b.at.z)}};
        if (b.yaw != 0) {
            o["rotation"] = Array(0, b.yaw, 0);
        }
        o["scale"] = Array(b.size);
        o["components"] =
            Out::array({Component("MeshRenderer", {{"mesh", b.mesh}, {"material", b.material}})});
        decor.push_back(std::move(o));
    }
    if (!decor.empty()) {
        roots.push_back(Group("Decor", std::move(decor)));
    }

    Out props = Out::array();
    for (size_t i = 0; i < bp.props.size(); ++i) {
        const Prop& p = bp.props[i];
        Out o = {{"template", p.templatePath},
                 {"name", "Prop" + std::to_string(i)},
                 {"position", Array(p.at)}};
        if (p.yaw != 0) {
            o["rotation"] = Array(0, p.yaw, 0);
        }
        props.push_back(std::move(o));
    }
    roots.push_back(Group("Props", std::move(props)));
    if (!bp.hazards.empty()) {
        roots.push_back(Group("Hazards", HazardObjects(bp)));
    }

    Out nodes = Out::array();
    for (size_t i = 0; i < bp.nodes.size(); ++i) {
        nodes.push_back(NodeObject(i, bp.nodes[i]));
    }
    roots.push_back(Group("Nodes", std::move(nodes)));

    Out spawners = Out::array();
    for (size_t i = 0; i < bp.spawners.size(); ++i) {
        spawners.push_back(SpawnerObject(i, bp.spawners[i]));
    }
    roots.push_back(Group("Spawners", std::move(spawners)));

    // The reward box stands on the floor ahead of the end node with its front (+z) toward the
    // player, so the closing camera flight ends in front of it looking back at it.
    const Node& end = bp.nodes.back();
    const Vec3 f = Forward(end.yaw);
    roots.push_back(
        {{"template", "World/EndBox"},
         {"name", "EndBox"},
         {"position", Array(end.at.x + f.x * kEndBoxDistance, 0, end.at.z + f.z * kEndBoxDistance)},
         {"rotation", Array(0, std::fmod(end.yaw + 180.0f, 360.0f), 0)}});

    // The fog is the horizon's colour, so the far end melts into the sky.
    const Out& lookSky = bp.sky.is_null() ? DefaultSky() : bp.sky;
    Out fogColor = lookSky.contains("horizon") ? lookSky["horizon"] : Out::array({255, 255, 255});
    Out settings = {{"ambient", Out::array({96, 96, 110, 255})},
                    {"fog",
                     {{"enabled", true},
                      {"color", fogColor},
                      {"start", Round(bp.fogStart)},
                      {"end", Round(bp.fogEnd)}}}};
    Out sky = {{"enabled", true}};
    sky.update(bp.sky.is_null() ? DefaultSky() : bp.sky);
    settings["sky"] = std::move(sky);
    return {{"kind", "scene"}, {"settings", std::move(settings)}, {"roots", std::move(roots)}};
}

Out RecordOf(const Blueprint& bp) {
    return {{"id", bp.id}, {"sceneName", bp.scene}};
}

std::string MaterialText(const MaterialColor& m) {
    std::string text = "{ \"kind\": \"material\", \"shader\": \"Lit\", \"color\": [" +
                       std::to_string(m.r) + ", " + std::to_string(m.g) + ", " +
                       std::to_string(m.b) + ", 255]";
    if (m.pattern) {
        text += ", \"floats\": { \"_pattern\": " + std::to_string(m.pattern) +
                ", \"_patternScale\": " + Out(Round(m.patternScale)).dump() + " }";
    }
    return text + " }\n";
}

// ---------------------------------------------------------------------------------------------

struct OutputFile {
    fs::path path;
    std::string text;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Write through a temporary file and a rename, so an interrupted run never leaves half a scene.
void WriteAtomically(const OutputFile& out) {
    fs::create_directories(out.path.parent_path());
    fs::path temp = out.path;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out.text;
        if (!file) {
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    fs::rename(temp, out.path);
}

// Pieces of two materials laid flush (a road marking on the road, a gate in its wall, two
// slabs ending at one line) would flicker where their faces meet in one plane. The later piece
// grows by a centimetre each way across such a face, so it shows cleanly in front.
void SeparateFlushFaces(Blueprint& bp) {
    constexpr float kLift = 0.02f;  // metres added across a flush face (1 cm each way)
    // The floor is laid first and never moves.
    Block floor = FloorOf(bp);
    std::vector<Block*> pieces = {&floor};
    for (auto* list : {&bp.blocks, &bp.decor}) {
        for (Block& b : *list) {
            if (b.mesh == "Box") {
                pieces.push_back(&b);
            }
        }
    }
    const auto model = [](const Block& b) {
        rg::Mat4 m = glm::translate(rg::Mat4(1), rg::Vec3(b.at.x, b.at.y + b.size.y / 2, b.at.z));
        m *= glm::mat4_cast(rg::QuatFromEuler({0, b.yaw, 0}));
        return glm::scale(m, rg::Vec3(b.size.x, b.size.y, b.size.z));
    };
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        for (size_t j = 0; j < pieces.size(); ++j) {
            for (size_t i = 0; i < j; ++i) {
                if (pieces[i]->material == pieces[j]->material) {
                    continue;
                }
                const auto a = rg::FacesOf(model(*pieces[i]), false, "", "");
                const auto b = rg::FacesOf(model(*pieces[j]), false, "", "");
                for (size_t fb = 0; fb < b.size(); ++fb) {
                    const bool flush = std::any_of(a.begin(), a.end(), [&](const auto& fa) {
                        return rg::Coplanar(fa, b[fb]);
                    });
                    if (flush) {
                        Vec3& size = pieces[j]->size;  // faces come in pairs per axis
                        (fb / 2 == 0 ? size.x : fb / 2 == 1 ? size.y : size.z) += kLift;
                        if (fb / 2 == 1) {
                            pieces[j]->at.y -= kLift / 2;  // its bottom is where its size starts
                        }
                        moved = true;
                        break;
                    }
                }
            }
        }
        if (!moved) {
            return;
        }
    }
}

// Every piece names a material that exists: one the style recolours, one of the content folder's
// files, or one a blueprint defines. A misspelt name would draw plain white.
void CheckMaterials(const Blueprint& bp, const std::string& file, const Library& library,
                    const fs::path& content) {
    const auto check = [&](const Block& b) {
        const bool known = b.material == "dimian" || b.material == "zhuZi" ||
                           library.materials().count(b.material) > 0 ||
                           fs::is_regular_file(content / "Materials" / (b.material + ".json"));
        if (!known) {
            throw ContentError(file, {}, "material", "no material \"" + b.material + "\"");
        }
    };
    std::for_each(bp.blocks.begin(), bp.blocks.end(), check);
    std::for_each(bp.decor.begin(), bp.decor.end(), check);
    check(Block{{}, {}, 0, bp.posts, "Box"});
}

constexpr const char* kUsage = "usage: levelgen [--blueprints DIR] [--content DIR] [--check]";

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Write the level scenes and records from their blueprints", "levelgen"};
    const fs::path defaultContent = rg::Resources::DefaultRoot();
    std::string blueprints = (defaultContent.parent_path() / "tools" / "levels").string();
    std::string content = defaultContent.string();
    bool check = false;
    app.add_option("--blueprints", blueprints, "Folder of level blueprints")->capture_default_str();
    app.add_option("--content", content, "Content folder to write into")->capture_default_str();
    app.add_flag("--check", check, "Write nothing; exit 1 if a committed file differs");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << e.what() << "\n" << kUsage << "\n";
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(blueprints, ec) || !fs::is_directory(content, ec)) {
        std::cerr << "levelgen: no folder at "
                  << (fs::is_directory(blueprints, ec) ? content : blueprints) << "\n"
                  << kUsage << "\n";
        return 2;
    }

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(blueprints)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());

    // Read every blueprint before writing anything: one broken blueprint changes no file.
    std::vector<OutputFile> outputs;
    Library library{fs::path(blueprints)};
    std::map<int, std::string> ids;
    std::set<std::string> scenes;
    int problems = 0;
    for (const fs::path& file : files) {
        try {
            Blueprint bp = ReadBlueprint(file, library);
            if (!ids.emplace(bp.id, file.string()).second) {
                throw ContentError(
                    file.string(), {}, "id",
                    "level " + std::to_string(bp.id) + " is also made by " + ids[bp.id]);
            }
            if (!scenes.insert(bp.scene).second) {
                throw ContentError(file.string(), {}, "scene",
                                   "scene \"" + bp.scene + "\" is made by another blueprint");
            }
            CheckMaterials(bp, file.string(), library, fs::path(content));
            SeparateFlushFaces(bp);
            outputs.push_back(
                {fs::path(content) / "Scenes" / (bp.scene + ".json"), SceneOf(bp).dump(1) + "\n"});
            outputs.push_back({fs::path(content) / "LevelData" / (std::to_string(bp.id) + ".json"),
                               RecordOf(bp).dump(2) + "\n"});
        } catch (const ContentError& e) {
            std::cerr << e.what() << "\n";
            ++problems;
        }
    }
    for (const auto& [name, color] : library.materials()) {
        outputs.push_back(
            {fs::path(content) / "Materials" / (name + ".json"), MaterialText(color)});
    }
    if (problems > 0) {
        std::cerr << "levelgen: " << problems << " broken blueprint(s); nothing written\n";
        return 1;
    }

    int stale = 0;
    for (const OutputFile& out : outputs) {
        const bool same = fs::exists(out.path) && ReadAll(out.path) == out.text;
        if (check) {
            if (!same) {
                std::cout << out.path.string() << ": differs from its blueprint; run levelgen\n";
                ++stale;
            }
        } else if (!same) {
            WriteAtomically(out);
        }
    }
    std::cout << "levelgen: " << files.size() << " blueprints, " << outputs.size() << " files "
              << (check ? (stale ? "stale: " + std::to_string(stale) : std::string("up to date"))
                        : std::string("written"))
              << "\n";
    return stale ? 1 : 0;
}
