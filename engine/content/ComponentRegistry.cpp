/*
 * Keeps the process-wide list of component types and uses their field lists to move component data
 * to and from JSON. Types arrive through the registration macro, and lookups by name or C++ type
 * return pointers into the registry. Reading is driven by the names in the JSON, while writing is
 * driven by the registered fields. Two helpers produce object paths and readable type names.
 */
#include "engine/content/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace rg {

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) {
            return &f;
        }
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, so registrations from static initialisers in any order find it.
    static ComponentRegistry registry;
    return registry;
}

// The first registration of a name wins. Only names are compared, so one C++ type may appear under
// two names, and lookup by type then returns the earlier.
bool ComponentRegistry::Insert(std::unique_ptr<ComponentType> type) {
    if (Find(type->name)) {
        log::Error("Component type \"{}\" is registered twice; the second one is ignored",
                   type->name);
        return false;
    }
    // Each type is allocated separately, so pointers handed out by Find stay valid as the list
    // grows.
    types_.push_back(std::move(type));
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& t : types_) {
        if (t->name == name) {
            return t.get();
        }
    }
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    for (const auto& t : types_) {
        if (t->type == type) {
            return t.get();
        }
    }
    return nullptr;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& t : types_) {
        out.push_back(t->name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ReadFields(const ComponentType& type, Component& component, const Json& fields,
                const JsonDocument& doc, const std::string& pointer,
                std::vector<PendingReference>* references, std::vector<ResourceUse>* resourceUses) {
    if (!fields.is_object()) {
        throw ContentError(doc.file(), doc.PosOf(pointer), "",
                           "the fields of " + type.name + " must be an object");
    }
    // Fields missing from the JSON are not touched. When one field throws, those read before it
    // keep their new values.
    for (const auto& [name, value] : fields.items()) {
        std::string at = JsonChild(pointer, name);
        FieldContext ctx{doc.file(), {}, name, references, &doc, at, resourceUses};
        const FieldInfo* field = type.FindField(name);
        if (!field) {
            throw ctx.Error("component " + type.name + " has no field of this name");
        }
        field->read(component, value, ctx);
    }
}

Json WriteFields(const ComponentType& type, const Component& component, const WriteContext& w) {
    Json out = Json::object();
    for (const FieldInfo& f : type.fields) {
        out[f.name] = f.write(component, w);
    }
    return out;
}

// Returns "." for the root itself and an empty string when the target is not below the root.
std::string PathFromRoot(const GameObject& root, const GameObject& target) {
    if (&root == &target) {
        return ".";
    }
    std::string path;
    // Climbs from the target and puts each name in front. For B under A under the root, the path
    // grows from "B" to "A/B"; the root's own name is left out.
    for (const Transform* t = &target.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &root) {
            return path;
        }
        path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
    }
    return {};
}

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails; freeing a null pointer is harmless.
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);  // NOLINT: the demangler hands back malloc'd memory
    return out;
}

}  // namespace rg
