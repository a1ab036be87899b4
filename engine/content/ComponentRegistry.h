#pragma once
// The component registry: type name -> factory and serialisable fields. Each component type
// registers itself in its own .cpp, one line per field, and that list is the documentation of
// its content format:
//
//     // BoxCollider.h, inside the class:
//     RG_COMPONENT(BoxCollider)
//     // BoxCollider.cpp, inside namespace rg:
//     RG_REGISTER_COMPONENT(BoxCollider, "BoxCollider") {
//         t.Field("size", &BoxCollider::size_);
//         t.Field("isTrigger", &BoxCollider::isTrigger_);   // base-class members work too
//         t.Field("mode", &BoxCollider::mode_, {{"Static", Mode::Static}, {"Moving",
//         Mode::Moving}});
//     }
//
// Field types: bool, int, float, double, std::string, enums (by value, or by name when a name
// table is given; a number is accepted too), Vec2/Vec3/Vec4, Quat (Euler degrees), Color
// ([r,g,b,a] 0-255), Curve (a key list), ResourcePath, ObjectRef and Ref<T> (a path inside the same
// template, bound after the whole tree exists), and std::vector of any of these. A member's default
// value is the one its class initialises it with; a field absent from the file keeps it.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/FieldCodec.h"
#include "engine/core/Component.h"

namespace rg {

/// One serialisable field of a component type.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, FieldContext&)> read;
    std::function<Json(const Component&, const WriteContext&)> write;
};

/// A registered component type: its name, factory and fields in registration order.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;

    /// Return the field with this name, or null.
    const FieldInfo* FindField(std::string_view field) const;
};

/// Builds the field list of component type C inside its registration function.
template <typename C>
class TypeBuilder {
  public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// Register a member of C (or of a base of C) as the field `name`.
    template <typename Owner, typename V>
    TypeBuilder& Field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>, "the member must belong to the component");
        type_.fields.push_back({std::move(name),
                                [member](Component& c, const Json& j, FieldContext& ctx) {
                                    FieldCodec<V>::Read(j, static_cast<C&>(c).*member, ctx);
                                },
                                [member](const Component& c, const WriteContext& w) {
                                    return FieldCodec<V>::Write(static_cast<const C&>(c).*member,
                                                                w);
                                }});
        return *this;
    }

    /// Register a number (or enum written by value) member that must lie in [min, max]; a value
    /// outside is a content error naming the file, position and field.
    template <typename Owner, typename V,
              typename = std::enable_if_t<std::is_arithmetic_v<V> || std::is_enum_v<V>>>
    TypeBuilder& Field(std::string name, V Owner::*member, V min, V max) {
        static_assert(std::is_base_of_v<Owner, C>, "the member must belong to the component");
        type_.fields.push_back(
            {std::move(name),
             [member, min, max](Component& c, const Json& j, FieldContext& ctx) {
                 V value{};
                 FieldCodec<V>::Read(j, value, ctx);
                 if (value < min || value > max) {
                     throw ctx.Error("number " + j.dump() + " is outside " +
                                     detail::ShowNumber(min) + ".." + detail::ShowNumber(max));
                 }
                 static_cast<C&>(c).*member = value;
             },
             [member](const Component& c, const WriteContext& w) {
                 return FieldCodec<V>::Write(static_cast<const C&>(c).*member, w);
             }});
        return *this;
    }

    /// Register a resource path member whose file must be of kind `kind` ("template", "tree",
    /// "animationController"...); the content check holds what it names to that kind.
    template <typename Owner>
    TypeBuilder& Field(std::string name, ResourcePath Owner::*member, std::string kind) {
        static_assert(std::is_base_of_v<Owner, C>, "the member must belong to the component");
        type_.fields.push_back(
            {std::move(name),
             [member, kind](Component& c, const Json& j, FieldContext& ctx) {
                 const size_t before = ctx.resourceUses ? ctx.resourceUses->size() : 0;
                 FieldCodec<ResourcePath>::Read(j, static_cast<C&>(c).*member, ctx);
                 if (ctx.resourceUses && ctx.resourceUses->size() > before) {
                     ctx.resourceUses->back().kind = kind;
                 }
             },
             [member](const Component& c, const WriteContext& w) {
                 return FieldCodec<ResourcePath>::Write(static_cast<const C&>(c).*member, w);
             }});
        return *this;
    }

    /// Register a string member that names the file `folder` + value, of kind `kind` (a
    /// renderer's material "Rust" is "Materials/Rust"); the content check holds a name that is
    /// set to a file that is there and of that kind.
    template <typename Owner>
    TypeBuilder& NameField(std::string name, std::string Owner::*member, std::string folder,
                           std::string kind) {
        static_assert(std::is_base_of_v<Owner, C>, "the member must belong to the component");
        type_.fields.push_back(
            {std::move(name),
             [member, folder, kind](Component& c, const Json& j, FieldContext& ctx) {
                 std::string& value = static_cast<C&>(c).*member;
                 FieldCodec<std::string>::Read(j, value, ctx);
                 if (ctx.resourceUses && !value.empty()) {
                     ctx.resourceUses->push_back(
                         {folder + value, ctx.file, ctx.Pos(), ctx.field, kind});
                 }
             },
             [member](const Component& c, const WriteContext& w) {
                 return FieldCodec<std::string>::Write(static_cast<const C&>(c).*member, w);
             }});
        return *this;
    }

    /// Register an enum member written by name (a number is accepted as well).
    template <typename Owner, typename E>
    TypeBuilder& Field(std::string name, E Owner::*member,
                       std::initializer_list<std::pair<const char*, E>> names) {
        static_assert(std::is_enum_v<E>, "a name table is for enum fields");
        std::vector<std::pair<std::string, E>> table(names.begin(), names.end());
        type_.fields.push_back({std::move(name),
                                [member, table](Component& c, const Json& j, FieldContext& ctx) {
                                    E& out = static_cast<C&>(c).*member;
                                    if (j.is_number_integer()) {
                                        out = detail::ReadEnumNumber<E>(j, ctx);
                                        return;
                                    }
                                    if (j.is_string()) {
                                        for (const auto& [n, v] : table) {
                                            if (n == j.get<std::string>()) {
                                                out = v;
                                                return;
                                            }
                                        }
                                    }
                                    std::string known;
                                    for (const auto& entry : table) {
                                        known += (known.empty() ? "" : ", ") + entry.first;
                                    }
                                    throw ctx.Error("unknown value " + j.dump() +
                                                    " (one of: " + known + ")");
                                },
                                [member, table](const Component& c, const WriteContext&) -> Json {
                                    E v = static_cast<const C&>(c).*member;
                                    for (const auto& [n, e] : table) {
                                        if (e == v) {
                                            return n;
                                        }
                                    }
                                    return static_cast<std::underlying_type_t<E>>(v);
                                }});
        return *this;
    }

  private:
    ComponentType& type_;
};

/// The one registry of component types (filled by static registration before main runs).
class ComponentRegistry {
  public:
    /// Return the process-wide registry.
    static ComponentRegistry& Instance();

    /// Register C under `name` with its field registration function; returns false (and logs)
    /// when the name is taken.
    template <typename C>
    bool Register(std::string name, void (*registerFields)(TypeBuilder<C>&)) {
        static_assert(std::is_base_of_v<Component, C>, "only components can be registered");
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->type = typeid(C);
        type->create = [] { return std::make_unique<C>(); };
        TypeBuilder<C> builder(*type);
        registerFields(builder);
        return Insert(std::move(type));
    }

    /// Return the type registered under `name`, or null.
    const ComponentType* Find(std::string_view name) const;
    /// Return the type registered for C++ type `type`, or null.
    const ComponentType* Find(std::type_index type) const;
    /// Return every registered type name, sorted.
    std::vector<std::string> names() const;

  private:
    bool Insert(std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> types_;
};

/// Read `fields` (a JSON object, field name -> value) into `component`. An unknown field, or a
/// value of the wrong shape, throws a ContentError naming the file, position and field; the
/// positions come from `doc` under `pointer`.
void ReadFields(const ComponentType& type, Component& component, const Json& fields,
                const JsonDocument& doc, const std::string& pointer,
                std::vector<PendingReference>* references,
                std::vector<ResourceUse>* resourceUses = nullptr);
/// Write every registered field of `component` as a JSON object.
Json WriteFields(const ComponentType& type, const Component& component, const WriteContext& w);

}  // namespace rg

/// Inside a component class: declares its registered type name and its field registration.
#define RG_COMPONENT(Class)                                                         \
  public:                                                                           \
    std::string typeName() const override;                                          \
    static void RegisterFields(::rg::TypeBuilder<Class>& t);                        \
    /* Only for this very type: a type derived from it without its own macro may */ \
    /* override a step this one does not. */                                        \
    unsigned char stepsNotOverridden() const override {                             \
        return typeid(*this) == typeid(Class) ? StepsNotOverriddenBy<Class>() : 0;  \
    }                                                                               \
                                                                                    \
  private:

#define RG_CONTENT_CONCAT_INNER(a, b) a##b
#define RG_CONTENT_CONCAT(a, b) RG_CONTENT_CONCAT_INNER(a, b)

/// In the component's .cpp: registers `Class` as `Name`; the body that follows lists its fields
/// through `t`.
#define RG_REGISTER_COMPONENT(Class, Name)                                                 \
    std::string Class::typeName() const {                                                  \
        return Name;                                                                       \
    }                                                                                      \
    [[maybe_unused]] static const bool RG_CONTENT_CONCAT(rgRegistered_, __LINE__) =        \
        ::rg::ComponentRegistry::Instance().Register<Class>(Name, &Class::RegisterFields); \
    void Class::RegisterFields([[maybe_unused]] ::rg::TypeBuilder<Class>& t)
