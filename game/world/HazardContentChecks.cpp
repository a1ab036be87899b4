// Content checks of the hazards, run by the level checker on every template and scene: each
// kind must be wired so the game can set it off. A missing link would leave a trap that can
// never spring or a barrel that blows up without a blast, and nothing else would notice.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/ContentChecker.h"
#include "engine/content/Resources.h"
#include "game/core/Layers.h"

namespace rg::game {
namespace {

bool IsCollider(const std::string& type) {
    return type == "BoxCollider" || type == "SphereCollider" || type == "CapsuleCollider" ||
           type == "CylinderCollider" || type == "MeshCollider";
}

bool NamesSomething(const Json& fields, const char* key) {
    return fields.is_object() && fields.contains(key) && fields[key].is_string() &&
           !fields[key].get<std::string>().empty();
}

// Return whether `o` or one of its descendants has a collider on layer 18.
bool ShootableBelow(const Json& o) {
    if (!o.is_object()) {
        return false;
    }
    if (o.value("layer", 0) == Layer::AIGoods && o.contains("components") &&
        o["components"].is_array()) {
        for (const Json& c : o["components"]) {
            if (IsCollider(c.value("type", ""))) {
                return true;
            }
        }
    }
    if (o.contains("children") && o["children"].is_array()) {
        for (const Json& child : o["children"]) {
            if (ShootableBelow(child)) {
                return true;
            }
        }
    }
    return false;
}

// How deep copies may nest inside copies here.
constexpr int kMaxCopyDepth = 32;

// Return the descendant of `root` that the child-name path `path` names ("." the root), or null.
Json* FindByPath(Json& root, const std::string& path) {
    Json* at = &root;
    size_t from = 0;
    while (path != "." && from <= path.size()) {
        const size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        from = slash + 1;
        Json* next = nullptr;
        if (at->contains("children") && (*at)["children"].is_array()) {
            for (Json& child : (*at)["children"]) {
                if (child.is_object() && child.value("name", "GameObject") == name) {
                    next = &child;
                    break;
                }
            }
        }
        if (!next) {
            return nullptr;
        }
        at = next;
    }
    return at;
}

// Set on `target` what the node or override `from` sets: its object keys, and the fields of a
// component it names.
void ApplyProperties(const Json& from, Json& target) {
    for (const char* key : {"name", "active", "layer", "tag", "position", "rotation", "scale"}) {
        if (from.contains(key)) {
            target[key] = from[key];
        }
    }
    if (!from.contains("component") || !from["component"].is_string() ||
        !target.contains("components") || !target["components"].is_array()) {
        return;
    }
    for (Json& c : target["components"]) {
        if (c.is_object() && c.value("type", "") == from["component"].get<std::string>()) {
            if (!c.contains("fields") || !c["fields"].is_object()) {
                c["fields"] = Json::object();
            }
            if (from.contains("fields") && from["fields"].is_object()) {
                c["fields"].update(from["fields"]);
            }
            return;
        }
    }
}

// Replace each copy of a template in `o` (and below it) by the tree the copy builds: the
// template's root with the copy's own keys, components, children and overrides applied.
// Returns false when a template does not load (its own check says why) or copies nest too deep.
bool ResolveCopies(Json& o, Resources& resources, int depth) {
    if (!o.is_object() || depth > kMaxCopyDepth) {
        return false;
    }
    if (o.contains("children") && o["children"].is_array()) {
        for (Json& child : o["children"]) {
            if (!ResolveCopies(child, resources, depth)) {
                return false;
            }
        }
    }
    if (!o.contains("template") || !o["template"].is_string()) {
        return true;
    }
    Json built;
    try {
        // A template that parses has no cycle and builds a bounded number of objects.
        const std::string path = o["template"].get<std::string>();
        resources.LoadTemplate(path);
        built = resources.LoadJson(path).root();
    } catch (const ContentError&) {
        return false;
    }
    if (!built.is_object() || !ResolveCopies(built, resources, depth + 1)) {
        return false;
    }
    built.erase("kind");
    ApplyProperties(o, built);
    for (const char* list : {"components", "children"}) {
        if (o.contains(list) && o[list].is_array()) {
            if (!built.contains(list) || !built[list].is_array()) {
                built[list] = Json::array();
            }
            for (const Json& item : o[list]) {
                built[list].push_back(item);
            }
        }
    }
    if (o.contains("overrides") && o["overrides"].is_array()) {
        for (const Json& change : o["overrides"]) {
            if (!change.is_object() || !change.contains("path") || !change["path"].is_string()) {
                continue;
            }
            if (Json* target = FindByPath(built, change["path"].get<std::string>())) {
                Json props = change;
                props.erase("path");
                ApplyProperties(props, *target);
            }
        }
    }
    o = std::move(built);
    return true;
}

// One thing wrong with a hazard: where in the file, which object (by child names), and why.
struct HazardFault {
    std::string pointer;
    std::string object;
    std::string field;
    std::string message;
};

class HazardChecker {
  public:
    explicit HazardChecker(Resources& resources) : resources_(resources) {}

    // Walk an object and its children. A copy of a template is checked as the tree it builds,
    // so an override or a key of the copy that unwires a hazard is found where it is written.
    void Object(const Json& o, const std::string& pointer, const std::string& object) {
        if (!o.is_object()) {
            return;
        }
        if (o.contains("template")) {
            Copy(o, pointer, object);
            return;
        }
        const int layer = o.contains("layer") && o["layer"].is_number_integer()
                              ? o["layer"].get<int>()
                              : Layer::Default;
        bool collider = false;
        std::vector<std::pair<std::string, size_t>> hazards;
        const Json* components = o.contains("components") ? &o["components"] : nullptr;
        if (components && components->is_array()) {
            for (size_t i = 0; i < components->size(); ++i) {
                const Json& c = (*components)[i];
                if (!c.is_object()) {
                    continue;
                }
                const std::string type = c.value("type", "");
                collider = collider || IsCollider(type);
                const Json fields = c.contains("fields") ? c["fields"] : Json::object();
                const std::string at = JsonChild(JsonChild(pointer, "components"), i);
                Component(type, fields, at, object);
                if (type == "ExplosionGoods" || type == "ZhaYaoTong" || type == "TrapFistTrigger") {
                    hazards.emplace_back(type, i);
                }
                // A mechanism halts units through its trigger and is shot through any collider
                // on layer 18 on itself or below it (its parts may let bullets through).
                if (type == "JiGuan") {
                    if (!collider) {
                        Fail(at, object, "type",
                             "a mechanism needs its trigger volume on its own object");
                    }
                    if (!ShootableBelow(o)) {
                        Fail(at, object, "type",
                             "a mechanism needs a collider on layer 18 to be shot");
                    }
                }
            }
        }
        for (const auto& [type, i] : hazards) {
            const std::string at = JsonChild(JsonChild(pointer, "components"), i);
            // Shots and blasts find these by a collider on their own object, on layer 18.
            if (!collider) {
                Fail(at, object, "type", type + " needs a collider on its own object to be shot");
            }
            if (layer != Layer::AIGoods) {
                Fail(at, object, "type", type + " must stand on layer 18 (AIGoods) to be shot");
            }
        }
        if (o.contains("children") && o["children"].is_array()) {
            for (size_t i = 0; i < o["children"].size(); ++i) {
                const Json& child = o["children"][i];
                const std::string name =
                    child.is_object() ? child.value("name", "GameObject") : "GameObject";
                Object(child, JsonChild(JsonChild(pointer, "children"), i),
                       object.empty() ? name : object + "/" + name);
            }
        }
    }

    const std::vector<HazardFault>& faults() const { return faults_; }

  private:
    // Check the tree the copy `o` builds; what its template alone does not already get wrong
    // (that is reported in the template's own file) is reported at the copy.
    void Copy(const Json& o, const std::string& pointer, const std::string& object) {
        Json built = o;
        Json plain = Json::object();
        plain["template"] = o["template"];
        if (!ResolveCopies(built, resources_, 0) || !ResolveCopies(plain, resources_, 0)) {
            return;
        }
        const auto faultsOf = [&](const Json& tree) {
            HazardChecker inner(resources_);
            inner.Object(tree, "", "");
            return inner.faults();
        };
        const std::vector<HazardFault> own = faultsOf(plain);
        for (const HazardFault& fault : faultsOf(built)) {
            const bool inherited = std::any_of(own.begin(), own.end(), [&](const HazardFault& f) {
                return f.object == fault.object && f.message == fault.message;
            });
            if (!inherited) {
                const std::string inside = fault.object.empty() ? "" : " (" + fault.object + ")";
                Fail(pointer, object, fault.field,
                     "in this copy of " + o["template"].get<std::string>() + inside + ": " +
                         fault.message);
            }
        }
    }

    void Component(const std::string& type, const Json& fields, const std::string& at,
                   const std::string& object) {
        if ((type == "ExplosionGoods" || type == "ZhaYaoTong") &&
            !NamesSomething(fields, "ExploreObj")) {
            Fail(at, object, "ExploreObj", type + " needs its explosion effect");
        }
        if (type == "TrapFistTrigger" && !NamesSomething(fields, "parent")) {
            Fail(at, object, "parent", "a trap trigger needs the TrapFist it springs");
        }
        if (type == "TrapFist" && !NamesSomething(fields, "animator")) {
            Fail(at, object, "animator", "a fist trap needs its fist's animation controller");
        }
        if (type == "JiGuan" && !NamesSomething(fields, "target")) {
            Fail(at, object, "target", "a mechanism needs the Point it travels to");
        }
    }

    void Fail(const std::string& pointer, const std::string& object, const std::string& field,
              const std::string& message) {
        faults_.push_back({pointer, object, field, message});
    }

    Resources& resources_;
    std::vector<HazardFault> faults_;
};

void CheckHazards(const CheckedResource& resource, std::vector<ContentError>& problems) {
    const Json& root = resource.doc.root();
    HazardChecker checker(resource.resources);
    if (resource.kind == "template") {
        checker.Object(root, "", "");
    } else if (resource.kind == "scene" && root.contains("roots") && root["roots"].is_array()) {
        for (size_t i = 0; i < root["roots"].size(); ++i) {
            const Json& o = root["roots"][i];
            checker.Object(o, JsonChild(std::string("/roots"), i),
                           o.is_object() ? o.value("name", "GameObject") : "GameObject");
        }
    }
    for (const HazardFault& fault : checker.faults()) {
        problems.emplace_back(resource.doc.file(), resource.doc.PosOf(fault.pointer), fault.field,
                              fault.message);
    }
}

RG_REGISTER_CONTENT_CHECK("hazards", CheckHazards);

}  // namespace
}  // namespace rg::game
