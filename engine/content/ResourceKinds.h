#pragma once
// Resource kinds that other engine services parse (behaviour trees, materials, animation
// controllers) and record kinds the game defines. A service registers its parser next to its
// type, and the resource service loads and caches it by path:
//
//     // BehaviourTreeAsset.cpp
//     RG_REGISTER_RESOURCE_KIND(BehaviourTreeAsset, "tree", &ParseBehaviourTree);
//     // anywhere: resources.Load<BehaviourTreeAsset>("Trees/Soldier")
//
// A parser takes the parsed document and the resource service (to load what the file refers to)
// and throws ContentError on bad content. A JSON resource names its kind in a top-level "kind"
// key, which lets the level checker load every file by the right parser.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/JsonDocument.h"
#include "engine/content/Record.h"

namespace rg {

class Resources;

/// One registered resource kind.
struct ResourceKind {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<const void>(const JsonDocument&, Resources&)> parse;
};

/// The process-wide table of resource kinds (filled by static registration).
class ResourceKinds {
  public:
    /// Return the table.
    static ResourceKinds& Instance();

    /// Register type T as kind `name`, parsed by `parse`; returns false (and logs) when the
    /// name or the type is taken.
    template <typename T>
    bool Register(std::string name,
                  std::function<std::shared_ptr<const T>(const JsonDocument&, Resources&)> parse) {
        return Insert({std::move(name), typeid(T),
                       [parse = std::move(parse)](const JsonDocument& doc, Resources& r) {
                           return std::shared_ptr<const void>(parse(doc, r));
                       }});
    }
    /// Register record type R as kind `name` (read field by field, see Record.h).
    template <DescribedRecord R>
    bool RegisterRecord(std::string name) {
        return Register<R>(std::move(name), [](const JsonDocument& doc, Resources&) {
            return std::make_shared<const R>(ReadRecord<R>(doc));
        });
    }

    /// Return the kind registered for C++ type `type`, or null.
    const ResourceKind* Find(std::type_index type) const;
    /// Return the kind registered under `name`, or null.
    const ResourceKind* Find(std::string_view name) const;
    /// Return every registered kind name.
    std::vector<std::string> names() const;

  private:
    bool Insert(ResourceKind kind);
    std::vector<ResourceKind> kinds_;
};

}  // namespace rg

#define RG_RESOURCE_CONCAT_INNER(a, b) a##b
#define RG_RESOURCE_CONCAT(a, b) RG_RESOURCE_CONCAT_INNER(a, b)

/// Register `Type` as the resource kind `Name`, parsed by `Parser` (a function taking
/// (const JsonDocument&, Resources&) and returning std::shared_ptr<const Type>).
#define RG_REGISTER_RESOURCE_KIND(Type, Name, Parser)                                  \
    [[maybe_unused]] static const bool RG_RESOURCE_CONCAT(rgResourceKind_, __LINE__) = \
        ::rg::ResourceKinds::Instance().Register<Type>(Name, Parser)

/// Register the record type `Type` (with a static Describe) as the resource kind `Name`.
#define RG_REGISTER_RECORD_KIND(Type, Name)                                          \
    [[maybe_unused]] static const bool RG_RESOURCE_CONCAT(rgRecordKind_, __LINE__) = \
        ::rg::ResourceKinds::Instance().RegisterRecord<Type>(Name)
