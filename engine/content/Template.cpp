/*
 * Parses the object trees that template and scene files share, and resolves paths inside them.
 * ParseTemplateNode recurses through an object's children, loads nested templates through
 * Resources, and gathers reference fields and resource paths in a FileLinks passed down the whole
 * recursion. Template::Parse checks those references once the tree is complete, because a path may
 * name an object that comes later. Parsed components point into the JSON document instead of
 * copying it, so the document must outlive the nodes.
 */
#include "engine/content/Template.h"

#include <set>

#include "engine/content/Resources.h"

namespace rg {

namespace {

// ParseTemplateNode accepts exactly these keys, plus "kind" at the top of a file; ParseOverride
// accepts a subset. A key added here is therefore also allowed in overrides unless it is excluded
// there.
const std::set<std::string, std::less<>> kNodeKeys = {
    "name",  "active",     "layer",    "tag",      "position", "rotation",
    "scale", "components", "children", "template", "overrides"};

// An empty result means the key is absent, which differs from a key set to its default: "layer": 0
// returns an optional holding 0, so it counts as set. A value that is present is read by the codec
// for its type.
template <typename V>
std::optional<V> ReadOptional(const JsonDocument& doc, const Json& object,
                              const std::string& pointer, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    std::string at = JsonChild(pointer, key);
    FieldContext ctx{doc.file(), {}, key, nullptr, &doc, at};
    V value{};
    FieldCodec<V>::Read(*it, value, ctx);
    return value;
}

NodeProperties ReadProperties(const JsonDocument& doc, const Json& object,
                              const std::string& pointer) {
    NodeProperties p;
    p.name = ReadOptional<std::string>(doc, object, pointer, "name");
    p.active = ReadOptional<bool>(doc, object, pointer, "active");
    p.layer = ReadOptional<int>(doc, object, pointer, "layer");
    // Both ends are allowed: 0 and 31 pass, -1 and 32 throw. An absent layer skips the check.
    if (p.layer && (*p.layer < 0 || *p.layer > 31)) {
        throw ContentError(doc.file(), doc.PosOf(JsonChild(pointer, "layer")), "layer",
                           "layer " + std::to_string(*p.layer) + " is outside 0-31");
    }
    p.tag = ReadOptional<std::string>(doc, object, pointer, "tag");
    p.position = ReadOptional<Vec3>(doc, object, pointer, "position");
    p.rotation = ReadOptional<Quat>(doc, object, pointer, "rotation");
    p.scale = ReadOptional<Vec3>(doc, object, pointer, "scale");
    // SplitPath cuts paths at '/', so an object named "A/B" could not be reached: its path would
    // be looked up as a child "B" of "A".
    if (p.name && p.name->find('/') != std::string::npos) {
        throw ContentError(doc.file(), doc.PosOf(JsonChild(pointer, "name")), "name",
                           "an object name cannot contain '/'");
    }
    return p;
}

// Fetches a member and checks its JSON type through a pointer to a Json test such as is_array. The
// key must exist, since at() throws the JSON library's own exception otherwise; callers test
// contains first. The result refers into the document.
const Json& Member(const JsonDocument& doc, const Json& object, const std::string& pointer,
                   const char* key, bool (Json::*isKind)() const noexcept, const char* expected) {
    const Json& value = object.at(key);
    if (!(value.*isKind)()) {
        throw ContentError(doc.file(), doc.PosOf(JsonChild(pointer, key)), key,
                           std::string("expected ") + expected + ", found " + value.dump());
    }
    return value;
}

// Check a component's fields by reading them into a throwaway instance, so a broken file fails
// when it is loaded rather than when it is first instantiated.
TemplateComponent ParseComponent(const JsonDocument& doc, const Json& entry,
                                 const std::string& pointer, FileLinks& links) {
    if (!entry.is_object()) {
        throw ContentError(doc.file(), doc.PosOf(pointer), "components",
                           "expected {\"type\": ..., \"fields\": {...}}, found " + entry.dump());
    }
    for (const auto& [key, value] : entry.items()) {
        if (key != "type" && key != "fields" && key != "enabled") {
            throw ContentError(doc.file(), doc.PosOf(JsonChild(pointer, key)), key,
                               "unknown key in a component (expected type, fields, enabled)");
        }
    }
    // The contains test has to come first: operator[] on a const Json must not be used with a
    // missing key.
    if (!entry.contains("type") || !entry["type"].is_string()) {
        throw ContentError(doc.file(), doc.PosOf(pointer), "type", "a component needs a type name");
    }
    std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) {
        throw ContentError(doc.file(), doc.PosOf(JsonChild(pointer, "type")), "type",
                           "unknown component type \"" + typeName + "\"");
    }
    // The pointer stays empty and the fields null unless the entry has "fields"; enabled is left
    // at its default, true.
    TemplateComponent entryComponent{type, &doc, "", nullptr};
    if (entry.contains("enabled")) {
        if (!entry["enabled"].is_boolean()) {
            throw ContentError(doc.file(), doc.PosOf(JsonChild(pointer, "enabled")), "enabled",
                               "expected true or false, found " + entry["enabled"].dump());
        }
        entryComponent.enabled = entry["enabled"].get<bool>();
    }
    if (entry.contains("fields")) {
        entryComponent.pointer = JsonChild(pointer, "fields");
        // This points into the document, not at a copy, so it stays usable after the scratch
        // component is gone.
        entryComponent.fields = &entry["fields"];
        std::unique_ptr<Component> scratch = type->create();
        ReadFields(*type, *scratch, *entryComponent.fields, doc, entryComponent.pointer,
                   &links.references, &links.resourceUses);
    }
    return entryComponent;
}

// Reads one override on its own, without looking at the nested template; ParseTemplateNode then
// checks that the path and the component exist there. An override can change object properties,
// the fields of one component, or both.
TemplateOverride ParseOverride(const JsonDocument& doc, const Json& entry,
                               const std::string& pointer, FileLinks& links) {
    if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
        throw ContentError(doc.file(), doc.PosOf(pointer), "overrides",
                           "an override needs a \"path\" string");
    }
    TemplateOverride o;
    o.path = entry["path"].get<std::string>();
    o.pos = doc.PosOf(JsonChild(pointer, "path"));
    for (const auto& [key, value] : entry.items()) {
        // Of the node keys this leaves active, layer, tag, position, rotation and scale. An
        // override cannot rename an object or change its structure, so the names that paths are
        // matched against stay as the nested template gives them.
        const bool known = key == "path" || key == "component" || key == "fields" ||
                           (kNodeKeys.count(key) && key != "components" && key != "children" &&
                            key != "template" && key != "overrides" && key != "name");
        if (!known) {
            throw ContentError(doc.file(), doc.PosOf(JsonChild(pointer, key)), key,
                               "unknown key in an override");
        }
    }
    o.properties = ReadProperties(doc, entry, pointer);
    if (entry.contains("component")) {
        std::string at = JsonChild(pointer, "component");
        const Json& typeName = entry["component"];
        // A type that is not a string becomes null here and gets the same error as an unknown
        // name.
        const ComponentType* type =
            typeName.is_string() ? ComponentRegistry::Instance().Find(typeName.get<std::string>())
                                 : nullptr;
        if (!type) {
            throw ContentError(doc.file(), doc.PosOf(at), "component",
                               "unknown component type " + typeName.dump());
        }
        o.component = TemplateComponent{type, &doc, "", nullptr};
        if (entry.contains("fields")) {
            o.component.pointer = JsonChild(pointer, "fields");
            o.component.fields = &entry["fields"];
            std::unique_ptr<Component> scratch = type->create();
            ReadFields(*type, *scratch, *o.component.fields, doc, o.component.pointer,
                       &links.references, &links.resourceUses);
        }
    } else if (entry.contains("fields")) {
        // Without a component type there is nothing to say which fields exist or how to read them.
        throw ContentError(doc.file(), doc.PosOf(JsonChild(pointer, "fields")), "fields",
                           "override fields need a \"component\" type");
    }
    return o;
}

// Splits at each '/' and keeps empty parts. For "Gun/Muzzle" the first cut is at 3 and start
// becomes 4; the second part runs to the end at 10, start becomes 11 and the loop stops. Because
// the test is <=, "" gives one empty part and "Gun/" gives "Gun" and "", so the result has at
// least one element.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Walks down one name per step, beginning at parts[first]; a caller that has already matched the
// first part passes 1. With no parts left it returns the node it was given, and a name that is not
// found ends the walk with null.
const TemplateNode* Descend(const TemplateNode* node, const std::vector<std::string>& parts,
                            size_t first) {
    for (size_t i = first; node && i < parts.size(); ++i) {
        const TemplateNode* next = nullptr;
        for (const TemplateNode* child : node->ChildNodes()) {
            // The first match wins among siblings with the same name. ChildNodes lists the nested
            // template's children first, so they hide the node's own children of that name.
            if (child->DisplayName() == parts[i]) {
                next = child;
                break;
            }
        }
        node = next;
    }
    return node;
}

}  // namespace

// A node's own name wins, then the nested root's, which may itself come from a deeper template.
// This is the name that paths are matched against.
std::string TemplateNode::DisplayName() const {
    if (properties.name) {
        return *properties.name;
    }
    return nested ? nested->root().DisplayName() : "GameObject";
}

std::vector<const TemplateNode*> TemplateNode::ChildNodes() const {
    std::vector<const TemplateNode*> out;
    // The nested root's list already includes what its own nested template adds, so this recursion
    // covers several levels. The pointers are into the templates and this node's children vector,
    // and adding to that vector could invalidate them.
    if (nested) {
        out = nested->root().ChildNodes();
    }
    for (const TemplateNode& c : children) {
        out.push_back(&c);
    }
    return out;
}

// The order matters: the nested template is loaded before the objects are counted and before the
// overrides are matched against it, and the children are parsed before their counts are summed.
TemplateNode ParseTemplateNode(const JsonDocument& doc, const std::string& pointer,
                               Resources& resources, FileLinks& links) {
    // An empty pointer selects the whole document, as Template::Parse uses it; a scene passes
    // "/roots/0" and so on. The pointer must name an existing value, or at() throws the JSON
    // library's exception and not a ContentError.
    const Json& object = doc.root().at(nlohmann::json::json_pointer(pointer));
    if (!object.is_object()) {
        throw ContentError(doc.file(), doc.PosOf(pointer), "",
                           "expected an object, found " + object.dump());
    }
    for (const auto& [key, value] : object.items()) {
        // The empty pointer marks the top of a template file, so "kind" is refused on children and
        // on the roots of a scene.
        if (!kNodeKeys.count(key) && !(pointer.empty() && key == "kind")) {
            throw ContentError(doc.file(), doc.PosOf(JsonChild(pointer, key)), key,
                               "unknown object key");
        }
    }
    TemplateNode node;
    node.pos = doc.PosOf(pointer);
    node.properties = ReadProperties(doc, object, pointer);
    if (object.contains("template")) {
        std::string at = JsonChild(pointer, "template");
        const Json& path = object["template"];
        if (!path.is_string()) {
            throw ContentError(doc.file(), doc.PosOf(at), "template",
                               "expected a template path, found " + path.dump());
        }
        try {
            node.nested = resources.LoadTemplate(path.get<std::string>());
        } catch (const ContentError& e) {
            // Say where the failing template was asked for, then what failed inside it.
            throw ContentError(doc.file(), doc.PosOf(at), "template", e.what());
        }
    }
    if (object.contains("components")) {
        const Json& list = Member(doc, object, pointer, "components", &Json::is_array, "a list");
        std::string at = JsonChild(pointer, "components");
        for (size_t i = 0; i < list.size(); ++i) {
            node.components.push_back(ParseComponent(doc, list[i], JsonChild(at, i), links));
        }
    }
    if (object.contains("children")) {
        const Json& list = Member(doc, object, pointer, "children", &Json::is_array, "a list");
        std::string at = JsonChild(pointer, "children");
        for (size_t i = 0; i < list.size(); ++i) {
            // The same links go down to every depth, so references written deep in the tree are
            // checked later against the whole file.
            node.children.push_back(ParseTemplateNode(doc, JsonChild(at, i), resources, links));
        }
    }
    // Counted as the file is read, so a file that would build too much is refused here, at the
    // object that goes over, before anything is built.
    node.objects = node.nested ? node.nested->objectCount() : 1;
    // A node and its nested root become one object, so nothing is added for the node itself: a
    // nested template of 5 objects plus two plain children gives 7.
    for (const TemplateNode& child : node.children) {
        node.objects += child.objects;  // each term is within the budget: no overflow
        if (node.objects > kMaxInstanceObjects) {
            break;
        }
    }
    if (node.objects > kMaxInstanceObjects) {
        throw ContentError(doc.file(), node.pos, "",
                           "this object would build more than " +
                               std::to_string(kMaxInstanceObjects) +
                               " objects (nested templates included)");
    }
    if (object.contains("overrides")) {
        std::string at = JsonChild(pointer, "overrides");
        if (!node.nested) {
            throw ContentError(doc.file(), doc.PosOf(at), "overrides",
                               "overrides need a nested \"template\"");
        }
        const Json& list = Member(doc, object, pointer, "overrides", &Json::is_array, "a list");
        for (size_t i = 0; i < list.size(); ++i) {
            TemplateOverride o = ParseOverride(doc, list[i], JsonChild(at, i), links);
            // The search starts at the nested root, so a path cannot name this node's own
            // children, nor begin with the root's name; the root itself is ".".
            const TemplateNode* target = FindNode(node.nested->root(), o.path);
            if (!target) {
                throw ContentError(doc.file(), o.pos, "path",
                                   "override path \"" + o.path + "\" names no object in " +
                                       node.nested->doc().file());
            }
            if (o.component.type) {
                bool present = false;
                // An override changes a component that is there and does not add one. Types are
                // compared by their registry pointers.
                for (const TemplateComponent& c : target->components) {
                    present = present || c.type == o.component.type;
                }
                if (!present) {
                    throw ContentError(doc.file(), o.pos, "component",
                                       "object \"" + o.path + "\" has no " +
                                           o.component.type->name + " to override");
                }
            }
            node.overrides.push_back(std::move(o));
        }
    }
    return node;
}

const TemplateNode* FindNode(const TemplateNode& anchor, const std::string& path) {
    // This case is needed because the walk below would look for a child named ".".
    if (path == ".") {
        return &anchor;
    }
    return Descend(&anchor, SplitPath(path), 0);
}

const TemplateNode* FindNode(const std::vector<TemplateNode>& roots, const std::string& path) {
    std::vector<std::string> parts = SplitPath(path);
    for (const TemplateNode& root : roots) {
        // Only the first root with a matching name is searched. If the rest of the path is not
        // found under it, the result is null even when a later root of the same name has it.
        if (root.DisplayName() == parts.front()) {
            return Descend(&root, parts, 1);
        }
    }
    return nullptr;
}

void CheckKind(const JsonDocument& doc, const std::string& kind) {
    const Json& root = doc.root();
    // A file without a kind is accepted. A root that is not an object also passes, because both
    // callers reject it with an error of their own.
    if (!root.is_object() || !root.contains("kind")) {
        return;
    }
    // The comparison is between JSON values, so a kind that is not a string, such as 3, counts as
    // different and throws.
    if (root["kind"] != kind) {
        throw ContentError(doc.file(), doc.PosOf("/kind"), "kind",
                           "expected a " + kind + " file, found kind " + root["kind"].dump());
    }
}

// The lookup is passed in because the two kinds of file resolve paths differently: a template
// starts at its single root, a scene picks a root by the first part.
void CheckReferences(const std::vector<PendingReference>& references,
                     const std::function<const TemplateNode*(const std::string&)>& find) {
    for (const PendingReference& r : references) {
        if (!find(r.path)) {
            throw ContentError(r.file, r.pos, r.field,
                               "reference \"" + r.path + "\" names no object in this file");
        }
    }
}

std::shared_ptr<const Template> Template::Parse(std::shared_ptr<const JsonDocument> doc,
                                                Resources& resources) {
    auto out = std::shared_ptr<Template>(new Template());
    // Stored first, since the nodes parsed next keep raw pointers into this document and Template
    // has to keep it alive for them.
    out->doc_ = std::move(doc);
    CheckKind(*out->doc_, "template");
    FileLinks links;
    out->root_ = ParseTemplateNode(*out->doc_, "", resources, links);
    const TemplateNode& root = out->root_;
    // These are the references written in this file alone; a nested template is loaded without
    // access to links. Paths start below the root, so "Gun/Muzzle" begins with a child of it.
    CheckReferences(links.references, [&](const std::string& p) { return FindNode(root, p); });
    out->resourceUses_ = std::move(links.resourceUses);
    return out;
}

}  // namespace rg
