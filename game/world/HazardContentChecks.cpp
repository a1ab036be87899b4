// Content checks of the hazards, run by the level checker on every template and scene: each
// kind must be wired so the game can set it off. A missing link would leave a trap that can
// never spring or a barrel that blows up without a blast, and nothing else would notice.
#include <string>
#include <vector>

#include "engine/content/ContentChecker.h"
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

class HazardChecker {
  public:
    HazardChecker(const CheckedResource& resource, std::vector<ContentError>& problems)
        : resource_(resource), problems_(problems) {}

    // Walk an object and its children; `layer` is the object's layer when known.
    void Object(const Json& o, const std::string& pointer) {
        if (!o.is_object()) {
            return;
        }
        // A copy of a template keeps that template's layer unless it sets one: checked there.
        const bool copy = o.contains("template");
        const int layer = o.contains("layer") && o["layer"].is_number_integer()
                              ? o["layer"].get<int>()
                              : (copy ? -1 : Layer::Default);
        bool collider = false;
        std::vector<std::pair<std::string, size_t>> hazards;
        const Json* components = o.contains("components") ? &o["components"] : nullptr;
        if (components && components->is_array()) {
            for (size_t i = 0; i < components->size(); ++i) {
                const Json& c = (*components)[i];
                const std::string type = c.value("type", "");
                collider = collider || IsCollider(type);
                const Json fields = c.contains("fields") ? c["fields"] : Json::object();
                const std::string at = JsonChild(JsonChild(pointer, "components"), i);
                Component(type, fields, at);
                if (type == "ExplosionGoods" || type == "ZhaYaoTong" || type == "TrapFistTrigger") {
                    hazards.emplace_back(type, i);
                }
                // A mechanism halts units through its trigger and is shot through any collider
                // on layer 18 on itself or below it (its parts may let bullets through).
                if (type == "JiGuan" && !copy) {
                    if (!collider) {
                        Fail(at, "type", "a mechanism needs its trigger volume on its own object");
                    }
                    if (!ShootableBelow(o)) {
                        Fail(at, "type", "a mechanism needs a collider on layer 18 to be shot");
                    }
                }
            }
        }
        for (const auto& [type, i] : hazards) {
            const std::string at = JsonChild(JsonChild(pointer, "components"), i);
            // Shots and blasts find these by a collider on their own object, on layer 18.
            if (!collider && !copy) {
                Fail(at, "type", type + " needs a collider on its own object to be shot");
            }
            if (layer != -1 && layer != Layer::AIGoods) {
                Fail(at, "type", type + " must stand on layer 18 (AIGoods) to be shot");
            }
        }
        if (o.contains("children") && o["children"].is_array()) {
            for (size_t i = 0; i < o["children"].size(); ++i) {
                Object(o["children"][i], JsonChild(JsonChild(pointer, "children"), i));
            }
        }
    }

  private:
    void Component(const std::string& type, const Json& fields, const std::string& at) {
        if ((type == "ExplosionGoods" || type == "ZhaYaoTong") &&
            !NamesSomething(fields, "ExploreObj")) {
            Fail(at, "ExploreObj", type + " needs its explosion effect");
        }
        if (type == "TrapFistTrigger" && !NamesSomething(fields, "parent")) {
            Fail(at, "parent", "a trap trigger needs the TrapFist it springs");
        }
        if (type == "TrapFist" && !NamesSomething(fields, "animator")) {
            Fail(at, "animator", "a fist trap needs its fist's animation controller");
        }
        if (type == "JiGuan" && !NamesSomething(fields, "target")) {
            Fail(at, "target", "a mechanism needs the Point it travels to");
        }
    }

    void Fail(const std::string& pointer, const std::string& field, const std::string& message) {
        problems_.emplace_back(resource_.doc.file(), resource_.doc.PosOf(pointer), field, message);
    }

    const CheckedResource& resource_;
    std::vector<ContentError>& problems_;
};

void CheckHazards(const CheckedResource& resource, std::vector<ContentError>& problems) {
    const Json& root = resource.doc.root();
    HazardChecker checker(resource, problems);
    if (resource.kind == "template") {
        checker.Object(root, "");
    } else if (resource.kind == "scene" && root.contains("roots") && root["roots"].is_array()) {
        for (size_t i = 0; i < root["roots"].size(); ++i) {
            checker.Object(root["roots"][i], JsonChild(std::string("/roots"), i));
        }
    }
}

RG_REGISTER_CONTENT_CHECK("hazards", CheckHazards);

}  // namespace
}  // namespace rg::game
