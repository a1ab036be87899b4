/*
 * Walks an object tree depth first and turns each object into JSON: its own fields, then its
 * registered components, then its children by recursion. The same WriteContext, holding the root,
 * is passed down unchanged to every field codec.
 */
#include "engine/content/TemplateWriter.h"

#include "engine/content/ComponentRegistry.h"

namespace rg {

namespace {

Json WriteObject(const GameObject& object, const WriteContext& w) {
    Json out = Json::object();
    const Transform& t = object.transform();
    out["name"] = object.name();
    out["active"] = object.activeSelf();
    out["layer"] = object.layer();
    out["tag"] = object.tag();
    out["position"] = FieldCodec<Vec3>::Write(t.localPosition(), w);
    out["rotation"] = FieldCodec<Quat>::Write(t.localRotation(), w);
    out["scale"] = FieldCodec<Vec3>::Write(t.localScale(), w);
    Json components = Json::array();
    for (const auto& c : object.components()) {
        const Component& component = *c;
        // typeid on a reference to a polymorphic object gives the dynamic type, so the lookup uses
        // the concrete component class and not Component.
        if (const ComponentType* type = ComponentRegistry::Instance().Find(typeid(component))) {
            components.push_back(
                {{"type", type->name}, {"fields", WriteFields(*type, component, w)}});
        }
    }
    if (!components.empty()) {
        out["components"] = std::move(components);
    }
    Json children = Json::array();
    for (const Transform* child : t.children()) {
        children.push_back(WriteObject(child->gameObject(), w));
    }
    // A leaf object gets no "children" key at all instead of an empty array.
    if (!children.empty()) {
        out["children"] = std::move(children);
    }
    return out;
}

}  // namespace

Json WriteObjectTree(const GameObject& root) {
    WriteContext w{&root};
    Json out = WriteObject(root, w);
    // Set here and not in WriteObject, so only the top object carries a kind.
    out["kind"] = "template";
    return out;
}

}  // namespace rg
