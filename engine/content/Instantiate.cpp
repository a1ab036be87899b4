/*
 * Turns parsed templates and scenes into live objects in two passes inside one construction scope.
 * The first pass creates the tree, reads component fields and queues each reference with the place
 * its path starts from; the second binds the queue once every object exists. Closing the scope
 * then runs the hooks, so they see bound references. A failure on the way destroys what was built
 * and rethrows.
 */
#include "engine/content/Instantiate.h"

#include <optional>

#include "engine/core/Engine.h"

namespace rg {

namespace {

// Where reference paths of one file start: its root object, or (for a scene) its list of roots.
struct Anchor {
    // When set, this wins and sceneRoots is not looked at.
    GameObject* root = nullptr;
    const std::vector<GameObject*>* sceneRoots = nullptr;
};

struct BoundReference {
    PendingReference reference;
    Anchor anchor;
};

// Resolves a path to an object, or null when nothing matches. Under a scene anchor,
// "Turret/Barrel" splits at index 6: "Turret" picks a root and "Barrel" is looked up below it. "."
// has its special meaning only when the anchor has a root. With two scene roots of the same name,
// the first one decides the result, even if the rest of the path is not found under it.
GameObject* FindFromAnchor(const Anchor& anchor, const std::string& path) {
    if (anchor.root) {
        if (path == ".") {
            return anchor.root;
        }
        Transform* t = anchor.root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : *anchor.sceneRoots) {
        if (root->name() == first) {
            if (slash == std::string::npos) {
                return root;
            }
            Transform* t = root->transform().Find(path.substr(slash + 1));
            return t ? &t->gameObject() : nullptr;
        }
    }
    return nullptr;
}

// Sets only the properties that are present, so applying it again over a nested template's object
// leaves the unmentioned ones as that template made them.
void ApplyProperties(GameObject& object, const NodeProperties& p) {
    if (p.name) {
        object.SetName(*p.name);
    }
    if (p.active) {
        object.SetActive(*p.active);
    }
    if (p.layer) {
        object.SetLayer(*p.layer);
    }
    if (p.tag) {
        object.SetTag(*p.tag);
    }
    Transform& t = object.transform();
    if (p.position) {
        t.SetLocalPosition(*p.position);
    }
    if (p.rotation) {
        t.SetLocalRotation(*p.rotation);
    }
    if (p.scale) {
        t.SetLocalScale(*p.scale);
    }
}

// Holds the state of one build: the ids of created objects, for undoing it, and the queued
// references, for binding after the last node.
class TreeBuilder {
  public:
    explicit TreeBuilder(Engine& engine) : engine_(engine) {}

    // Build `node` under `parent`. `anchor` is where references of the file holding `node`
    // start; a node that is the root of its file anchors its own file's references.
    GameObject& Build(const TemplateNode& node, Transform* parent, Anchor anchor, bool fileRoot) {
        GameObject* object = nullptr;
        if (node.nested) {
            // The nested file is built first, with its own root as anchor. This node's properties,
            // components and overrides are then laid over the finished result.
            object = &Build(node.nested->root(), parent, {}, true);
        } else {
            object = &engine_.CreateObject("GameObject", parent);
            // Only objects created here are recorded; a nested root was already recorded by the
            // inner call.
            built_.push_back(object->id());
        }
        if (fileRoot) {
            anchor = Anchor{object, nullptr};
        }
        ApplyProperties(*object, node.properties);
        for (const TemplateComponent& entryComponent : node.components) {
            Component& c = object->AddComponent(entryComponent.type->create());
            ReadInto(entryComponent, c, anchor);
            // Inside the construction scope this only records the flag; no hook runs yet.
            c.SetEnabled(entryComponent.enabled);
        }
        // Overrides run before this node's own children are added, so their paths see only what
        // the nested file built.
        for (const TemplateOverride& o : node.overrides) {
            ApplyOverride(*object, o, anchor);
        }
        for (const TemplateNode& child : node.children) {
            Build(child, &object->transform(), anchor, false);
        }
        return *object;
    }

    // Bind every queued reference; throws on the first that does not resolve.
    void BindReferences() {
        // Binding waits for the whole tree because a path may name an object built after the
        // component that refers to it. Each bind writes straight into the component's field.
        for (BoundReference& b : references_) {
            const PendingReference& r = b.reference;
            GameObject* target = FindFromAnchor(b.anchor, r.path);
            if (!target) {
                throw ContentError(r.file, r.pos, r.field,
                                   "reference \"" + r.path + "\" names no object");
            }
            if (std::string problem = r.bind(*target); !problem.empty()) {
                throw ContentError(r.file, r.pos, r.field,
                                   "reference \"" + r.path + "\": " + problem);
            }
        }
    }

    // Destroy everything built so far (no hook has run: the construction scope is still open).
    void DestroyBuilt() {
        // Parents are created before their children, so going backwards destroys children first.
        // Ids that no longer resolve are skipped.
        for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
            if (GameObject* o = engine_.Resolve(*it)) {
                engine_.DestroyImmediate(*o);
            }
        }
    }

  private:
    void ReadInto(const TemplateComponent& entryComponent, Component& c, Anchor anchor) {
        if (!entryComponent.fields) {
            return;
        }
        // Queued references know their path but not where it starts, so they are collected locally
        // and then paired with the anchor.
        std::vector<PendingReference> refs;
        ReadFields(*entryComponent.type, c, *entryComponent.fields, *entryComponent.doc,
                   entryComponent.pointer, &refs);
        for (PendingReference& r : refs) {
            references_.push_back({std::move(r), anchor});
        }
    }

    void ApplyOverride(GameObject& nestedRoot, const TemplateOverride& o, Anchor anchor) {
        // Two starting points meet here: the override's path is relative to the nested root, while
        // references inside its fields belong to the outer file and keep `anchor`.
        GameObject* target = FindFromAnchor(Anchor{&nestedRoot, nullptr}, o.path);
        if (!target) {
            throw ContentError(o.component.doc ? o.component.doc->file() : "", o.pos, "path",
                               "override path \"" + o.path + "\" names no object");
        }
        ApplyProperties(*target, o.properties);
        if (!o.component.type) {
            return;
        }
        for (const auto& c : target->components()) {
            const Component& existing = *c;  // typeid of a named reference has no side effects
            // The match is on the exact dynamic type, so a component of a derived class is passed
            // over. Only the first match is changed.
            if (std::type_index(typeid(existing)) == o.component.type->type) {
                ReadInto(o.component, *c, anchor);
                return;
            }
        }
    }

    Engine& engine_;
    std::vector<ObjectId> built_;
    std::vector<BoundReference> references_;
};

GameObject& BuildTemplate(const Template& tpl, Transform* parent,
                          const std::optional<std::pair<Vec3, Quat>>& pose) {
    Engine& engine = Engine::Current();
    // Declared outside the try block, so a failed build is destroyed before this scope's
    // destructor runs.
    auto scope = engine.BeginConstruction();
    TreeBuilder builder(engine);
    GameObject* root = nullptr;
    try {
        root = &builder.Build(tpl.root(), parent, {}, true);
        // The pose replaces the root's own position and rotation from the template; its scale
        // stays.
        if (pose) {
            root->transform().SetLocalPosition(pose->first);
            root->transform().SetLocalRotation(pose->second);
        }
        builder.BindReferences();
        scope.Close();  // hooks run here; one that throws undoes the build
    } catch (...) {
        builder.DestroyBuilt();
        throw;
    }
    return *root;
}

// Build the roots of `scene`; with `owner` (which holds `scene`), release it before the hooks
// run, after which `scene` is not touched again.
std::vector<GameObject*> BuildScene(const SceneFile& scene,
                                    std::shared_ptr<const SceneFile>* owner) {
    Engine& engine = Engine::Current();
    auto scope = engine.BeginConstruction();
    TreeBuilder builder(engine);
    std::vector<GameObject*> roots;
    try {
        // The anchor points at the local list, which is still filling during the loop. It is
        // complete by the time references are bound.
        Anchor anchor{nullptr, &roots};
        for (const TemplateNode& node : scene.roots()) {
            // Passing false keeps the scene anchor, so references can reach from one root to
            // another.
            roots.push_back(&builder.Build(node, nullptr, anchor, false));
        }
        builder.BindReferences();
        // Nothing below needs the scene: the queued references carry their own copies of path,
        // file and field.
        if (owner) {
            owner->reset();
        }
        scope.Close();
    } catch (...) {
        builder.DestroyBuilt();
        throw;
    }
    return roots;
}

}  // namespace

GameObject& Instantiate(const Template& tpl, Transform* parent) {
    return BuildTemplate(tpl, parent, std::nullopt);
}

GameObject& Instantiate(const Template& tpl, Transform* parent, const Vec3& position,
                        const Quat& rotation) {
    return BuildTemplate(tpl, parent, std::make_pair(position, rotation));
}

std::vector<GameObject*> InstantiateScene(const SceneFile& scene) {
    return BuildScene(scene, nullptr);
}

std::vector<GameObject*> InstantiateScene(std::shared_ptr<const SceneFile> scene) {
    // The pointer must not be null. The scene is freed before the hooks only if no one else shares
    // it, so a caller wanting that must move its pointer in.
    const SceneFile& file = *scene;
    return BuildScene(file, &scene);
}

}  // namespace rg
