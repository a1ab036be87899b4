#pragma once
// Keys of the engine's per-type tables (systems, component lists, scene data). A type_index
// hashes its type's whole mangled name on every lookup, and these tables are read many times a
// frame; a TypeKey carries that hash, worked out once per type.
#include <cstddef>
#include <typeindex>
#include <typeinfo>

namespace rg {

struct TypeKey {
    std::type_index type;
    size_t hash;

    /// Return the key of `T`, made on first use.
    template <typename T>
    static const TypeKey& Of() {
        static const TypeKey key = Of(typeid(T));
        return key;
    }
    /// Return the key of a type known only at run time (hashed on each call).
    static TypeKey Of(const std::type_info& type) {
        const std::type_index index(type);
        return {index, index.hash_code()};
    }

    friend bool operator==(const TypeKey& a, const TypeKey& b) { return a.type == b.type; }
};

/// The hash a TypeKey carries, for unordered containers.
struct TypeKeyHash {
    size_t operator()(const TypeKey& key) const noexcept { return key.hash; }
};

}  // namespace rg
