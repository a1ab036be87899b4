// What each template role (game/core/TemplateRoles.h) must hold. A field that names a template of
// the right kind but the wrong part (a car as a gun's bullet) would only show in play: the car
// flies out of the muzzle and hurts nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentChecker.h"
#include "engine/content/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TemplateRoles.h"
#include "game/effects/BlastEffect.h"
#include "game/ui/LevelNodeItem.h"
#include "game/weapons/BulletBase.h"
#include "game/world/Zhuan.h"

namespace rg::game {
namespace {

// Return the components the object of `node` gets: its nested template's root's, then its own.
std::vector<const TemplateComponent*> ComponentsOf(const TemplateNode& node) {
    std::vector<const TemplateComponent*> out;
    if (node.nested) {
        out = ComponentsOf(node.nested->root());
    }
    for (const TemplateComponent& component : node.components) {
        out.push_back(&component);
    }
    return out;
}

// Return whether the object of `node` gets a component that is a T (or derives from one).
template <typename T>
bool Holds(const TemplateNode& node) {
    for (const TemplateComponent* component : ComponentsOf(node)) {
        if (component->type && component->type->create &&
            dynamic_cast<T*>(component->type->create().get()) != nullptr) {
            return true;
        }
    }
    return false;
}

[[maybe_unused]] const bool kDefined = [] {
    ContentChecks& checks = ContentChecks::Instance();
    checks.DefineRole(roles::kBullet, [](const Template& t) -> std::string {
        if (!Holds<BulletBase>(t.root())) {
            return "its root has no bullet component";
        }
        return Holds<Rigidbody>(t.root()) ? "" : "its root has no Rigidbody to launch";
    });
    checks.DefineRole(roles::kBlastEffect, [](const Template& t) -> std::string {
        return Holds<BlastEffect>(t.root()) ? "" : "its root has no BlastEffect";
    });
    checks.DefineRole(roles::kBrick, [](const Template& t) -> std::string {
        const std::vector<const TemplateNode*> children = t.root().ChildNodes();
        if (children.empty() || !Holds<Zhuan>(*children.front()) ||
            !Holds<Rigidbody>(*children.front())) {
            return "its first child needs a Zhuan and a Rigidbody";
        }
        return "";
    });
    checks.DefineRole(roles::kLevelNodeItem, [](const Template& t) -> std::string {
        return Holds<LevelNodeItem>(t.root()) ? "" : "its root has no LevelNodeItem";
    });
    checks.DefineRole(roles::kWindowPiece, [](const Template& t) -> std::string {
        return Holds<RectTransform>(t.root()) ? "" : "its root has no RectTransform";
    });
    return true;
}();

}  // namespace
}  // namespace rg::game
