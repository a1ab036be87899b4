/*
 * Keeps the registered kinds in a vector in registration order and searches it from the front by
 * C++ type or by name. Insert runs both searches first, so a name or a type leads to at most one
 * entry.
 */
#include "engine/content/ResourceKinds.h"

#include "engine/core/Log.h"

namespace rg {

ResourceKinds& ResourceKinds::Instance() {
    // Built on first use, so registrations from static initialisers in any order find it.
    static ResourceKinds kinds;
    return kinds;
}

bool ResourceKinds::Insert(ResourceKind kind) {
    // "template", "scene" and "asset" are reserved: they are refused even when no entry holds
    // them.
    if (Find(kind.name) || Find(kind.type) || kind.name == "template" || kind.name == "scene" ||
        kind.name == "asset") {
        log::Error("Resource kind \"{}\" is registered twice; the second one is ignored",
                   kind.name);
        return false;
    }
    kinds_.push_back(std::move(kind));
    return true;
}

const ResourceKind* ResourceKinds::Find(std::type_index type) const {
    for (const ResourceKind& k : kinds_) {
        if (k.type == type) {
            // Points into the vector, so a later Insert may invalidate it by reallocating.
            return &k;
        }
    }
    return nullptr;
}

const ResourceKind* ResourceKinds::Find(std::string_view name) const {
    for (const ResourceKind& k : kinds_) {
        if (k.name == name) {
            return &k;
        }
    }
    return nullptr;
}

std::vector<std::string> ResourceKinds::names() const {
    std::vector<std::string> out;
    for (const ResourceKind& k : kinds_) {
        out.push_back(k.name);
    }
    return out;
}

}  // namespace rg
