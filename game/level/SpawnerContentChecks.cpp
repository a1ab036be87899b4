// Content checks of the spawner markers in level scenes, run by the level checker: every spawner
// names a unit kind that has a template, a car spawner makes a vehicle and a vehicle comes from a
// car spawner, and a motorbike or helicopter is there when its node's fight begins.
#include <string>

#include "engine/content/ContentChecker.h"
#include "engine/content/Resources.h"
#include "game/contracts/AITypeName.h"
#include "game/contracts/VehicleKinds.h"

namespace rg::game {
namespace {

// One pass over one scene. It holds references only, so it must not outlive the resource and
// problem list it was made from.
struct SpawnerCheck {
    const CheckedResource& resource;
    std::vector<ContentError>& problems;

    void Problem(const std::string& pointer, const std::string& field, const std::string& why) {
        problems.emplace_back(resource.doc.file(), resource.doc.PosOf(pointer), field, why);
    }

    void Spawner(const Json& fields, const std::string& pointer, bool car) {
        if (!fields.is_object() || !fields.contains("aiType")) {
            return;  // the unit kind keeps its default; the scene loader checks the rest
        }
        const Json& value = fields.at("aiType");
        // Stays empty for an unknown number or name and for any other JSON type, such as a boolean
        // or a fraction; all of these are reported below.
        std::optional<AIType> type;
        if (value.is_number_integer()) {
            const int v = value.get<int>();
            // An empty name marks a number that belongs to no unit kind.
            if (v >= 0 && AITypeName(static_cast<AIType>(v)) != "") {
                type = static_cast<AIType>(v);
            }
        } else if (value.is_string()) {
            type = AITypeFromName(value.get<std::string>());
        }
        const std::string at = pointer + "/aiType";
        if (!type) {
            Problem(at, "aiType", "no unit kind " + value.dump());
            // The remaining checks all need a known kind. From here on nothing returns early, so
            // one spawner can report several problems.
            return;
        }
        if (!resource.resources.Exists(AITemplatePath(*type))) {
            Problem(at, "aiType", "no unit template \"" + AITemplatePath(*type) + "\"");
        }
        // The two flags must agree. A car spawner with a unit on foot gives true against false,
        // and a plain spawner with a Car gives false against true; both are reported.
        if (car != IsVehicleType(*type)) {
            Problem(at, "aiType",
                    car ? "a car spawner makes a vehicle (Car, MotoBike, Helicopter, Ballon)"
                        : "a vehicle comes from a car spawner (CarAISpawner)");
        }
        // A missing or non-numeric delay counts as 0 and so passes the check below.
        const float delay = fields.contains("delay") && fields.at("delay").is_number()
                                ? fields.at("delay").get<float>()
                                : 0.0f;
        // For these kinds a delay of 0 passes and a delay of 2 is reported.
        if (StartsPassengersWithFight(*type) && delay > 0) {
            Problem(pointer + "/delay", "delay",
                    "a " + std::string(AITypeName(*type)) +
                        " must be there when the fight begins: spawned late, its sniper never "
                        "starts");
        }
    }

    // Checks the object's own components, then recurses into its children, extending the pointer
    // on the way. A spawner on the second child of the first root is reported under
    // "/roots/0/children/1/components/0/fields".
    void Object(const Json& object, const std::string& pointer) {
        if (!object.is_object()) {
            return;
        }
        if (const auto c = object.find("components"); c != object.end() && c->is_array()) {
            for (size_t i = 0; i < c->size(); ++i) {
                const Json& component = (*c)[i];
                const std::string type = component.value("type", std::string());
                // A spawner without "fields" is skipped, as it names no kind to check.
                if ((type == "LevelAISpawner" || type == "CarAISpawner") &&
                    component.contains("fields")) {
                    Spawner(component.at("fields"),
                            JsonChild(JsonChild(JsonChild(pointer, "components"), i), "fields"),
                            type == "CarAISpawner");
                }
            }
        }
        if (const auto children = object.find("children");
            children != object.end() && children->is_array()) {
            for (size_t i = 0; i < children->size(); ++i) {
                Object((*children)[i], JsonChild(JsonChild(pointer, "children"), i));
            }
        }
    }
};

void CheckSpawners(const CheckedResource& resource, std::vector<ContentError>& problems) {
    if (resource.kind != "scene") {
        return;
    }
    // value() returns a copy, which this const reference keeps alive to the end of the function. A
    // scene without "roots" gives an empty array and no problems.
    const Json& roots = resource.doc.root().value("roots", Json::array());
    SpawnerCheck check{resource, problems};
    for (size_t i = 0; i < roots.size(); ++i) {
        check.Object(roots[i], JsonChild("/roots", i));
    }
}

RG_REGISTER_CONTENT_CHECK("level spawners", CheckSpawners);

}  // namespace
}  // namespace rg::game
