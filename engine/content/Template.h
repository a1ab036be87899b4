#pragma once
// Object templates: JSON trees of objects with components, parsed and checked once, then
// instantiated any number of times. A template file is one object:
//
//     { "kind": "template", "name": "Soldier", "position": [0, 0, 0], "rotation": [0, 90, 0],
//       "components": [ { "type": "Health", "fields": { "hitPoints": 100 } } ],
//       "children": [ { "name": "Gun" },
//                     { "template": "Units/Helmet", "name": "Helmet",
//                       "overrides": [ { "path": "Visor", "component": "Tint",
//                                        "fields": { "color": [255, 0, 0, 255] } } ] } ] }
//
// Object keys: name, active, layer, tag, position, rotation (Euler degrees), scale, components,
// children, and for a nested template: template (its resource path) and overrides. Every other
// key is an error. Reference fields hold a path from the root of the file they are written in
// ("." the root itself, "Gun/Muzzle" a descendant; in a scene the first part names a root).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/JsonDocument.h"

namespace rg {

class Template;

/// Object properties a node sets; unset ones keep the default (or, on a nested template, the
/// nested root's own value).
struct NodeProperties {
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<int> layer;
    std::optional<std::string> tag;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
};

/// One component of a node: its type and where its fields are in the document.
struct TemplateComponent {
    const ComponentType* type = nullptr;
    const JsonDocument* doc = nullptr;
    std::string pointer;  // of the "fields" object ("" when there is none)
    const Json* fields = nullptr;
    bool enabled = true;  // false: the component starts disabled (its enable hook waits)
};

/// A change a node makes to an object inside its nested template.
struct TemplateOverride {
    std::string path;  // from the nested template's root ("." the root)
    SourcePos pos;
    NodeProperties properties;
    TemplateComponent component;  // type null: only properties change
};

/// The most objects one template or scene file may build. The biggest level scene builds a few
/// thousand; templates that double at each level of nesting would ask for millions.
inline constexpr size_t kMaxInstanceObjects = 200'000;

/// One object of a template or scene file.
struct TemplateNode {
    SourcePos pos;
    /// The objects this node builds: itself, its nested template's and its children's.
    size_t objects = 1;
    NodeProperties properties;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    /// The template this node instantiates, or null.
    std::shared_ptr<const Template> nested;
    std::vector<TemplateOverride> overrides;

    /// Return the object name this node produces.
    std::string DisplayName() const;
    /// Return the nodes that become this node's children (the nested root's, then its own).
    std::vector<const TemplateNode*> ChildNodes() const;
};

class Resources;

/// What a file links to: reference fields (bound at instantiation) and resource paths.
struct FileLinks {
    std::vector<PendingReference> references;
    std::vector<ResourceUse> resourceUses;
};

/// A parsed, checked template file.
class Template {
  public:
    /// Parse `doc` as a template; nested templates load through `resources`. Unknown keys,
    /// component types, fields and dangling reference paths throw a ContentError.
    static std::shared_ptr<const Template> Parse(std::shared_ptr<const JsonDocument> doc,
                                                 Resources& resources);

    /// Return the file's document.
    const JsonDocument& doc() const { return *doc_; }
    /// Return the root object.
    const TemplateNode& root() const { return root_; }
    /// Return the number of objects an instance has (nested templates included).
    size_t objectCount() const { return root_.objects; }
    /// Return the resource paths the file's fields name (nested templates not included).
    const std::vector<ResourceUse>& resourceUses() const { return resourceUses_; }

  private:
    std::shared_ptr<const JsonDocument> doc_;
    TemplateNode root_;
    std::vector<ResourceUse> resourceUses_;
};

/// Parse one object node at `pointer` of `doc` (used for template and scene files); the
/// reference fields and resource paths met are added to `links` (the references' bind
/// functions must not be called: they point into throwaway components).
TemplateNode ParseTemplateNode(const JsonDocument& doc, const std::string& pointer,
                               Resources& resources, FileLinks& links);
/// Throw a ContentError when the document's "kind" key is present and is not `kind`.
void CheckKind(const JsonDocument& doc, const std::string& kind);
/// Return the node a reference path names, from `anchor` ("." is the anchor), or null.
const TemplateNode* FindNode(const TemplateNode& anchor, const std::string& path);
/// Return the node a reference path names in a list of roots (the first part names a root).
const TemplateNode* FindNode(const std::vector<TemplateNode>& roots, const std::string& path);
/// Throw a ContentError naming the first reference whose path names no object.
void CheckReferences(const std::vector<PendingReference>& references,
                     const std::function<const TemplateNode*(const std::string&)>& find);

}  // namespace rg
