#pragma once
// How each serialisable field type is read from and written to content JSON. A component's
// registration names its members; the member's C++ type picks the codec here.
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/content/JsonDocument.h"
#include "engine/content/JsonNumbers.h"
#include "engine/content/ResourcePath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Curve.h"
#include "engine/math/Rotation.h"
#include "engine/math/Types.h"

namespace rg {

/// A reference written as a path inside a template, bound once the whole tree exists.
struct PendingReference {
    /// Path from the root of the file the reference is written in: "." the root, "A/B" below.
    std::string path;
    std::string file;
    SourcePos pos;
    std::string field;
    /// Bind to the object at `path`; returns "" on success, else what is wrong.
    std::function<std::string(GameObject& target)> bind;
};

/// A resource path met while reading a file, so a checker can see that it exists.
struct ResourceUse {
    std::string path;
    std::string file;
    SourcePos pos;
    std::string field;
    /// The kind the named file must be ("template", "tree", ...); empty: any.
    std::string kind = {};
};

/// Where a field value is being read: errors name this file, position and field; references are
/// queued for binding.
struct FieldContext {
    std::string file;
    SourcePos pos;  // of a value with no document; one with a document finds its own (Pos)
    std::string field;
    std::vector<PendingReference>* references = nullptr;
    /// The document and JSON pointer of the value, so nested values can name their own position
    /// (null when the value did not come from a document).
    const JsonDocument* doc = nullptr;
    std::string pointer;
    /// Where resource paths met are listed (null: not listed).
    std::vector<ResourceUse>* resourceUses = nullptr;

    /// Return where the value is. Looked up only when asked for: most values are read without
    /// a fault or a reference, and never need it.
    SourcePos Pos() const { return doc ? doc->PosOf(pointer) : pos; }
    /// Return an error at this field.
    ContentError Error(const std::string& message) const { return {file, Pos(), field, message}; }
    /// Return the context of element `index` of this list value.
    FieldContext Element(size_t index) const {
        FieldContext out = *this;
        out.field = field + "[" + std::to_string(index) + "]";
        if (doc) {
            out.pointer = JsonChild(pointer, index);
        }
        return out;
    }
    /// Return the context of member `key` of this object value (for records inside records).
    FieldContext Member(const std::string& key) const {
        FieldContext out = *this;
        out.field = field.empty() ? key : field + "." + key;
        if (doc) {
            out.pointer = JsonChild(pointer, key);
        }
        return out;
    }
};

/// What writing a field needs: the root that reference paths are relative to.
struct WriteContext {
    const GameObject* root = nullptr;
};

/// Return the path of `target` from `root` ("." for the root itself, "" when outside it).
std::string PathFromRoot(const GameObject& root, const GameObject& target);
/// Return a readable name for a C++ type, for messages.
std::string ReadableTypeName(const std::type_info& type);

template <typename V, typename = void>
struct FieldCodec;  // no codec: the member type cannot be a content field

namespace detail {
inline float ReadFloat(const Json& j, const FieldContext& ctx) {
    if (!j.is_number()) {
        throw ctx.Error("expected a number, found " + j.dump());
    }
    // Finite as a double is not enough: 1e39 becomes infinity as a float.
    const std::optional<float> v = FiniteFloat(j.get<double>());
    if (!v) {
        throw ctx.Error("number " + j.dump() + " is out of range");
    }
    return *v;
}
/// Return `v` as a reader would write it: the shortest text that reads back as the same value.
template <typename V>
std::string ShowNumber(V v) {
    if constexpr (std::is_enum_v<V>) {
        return std::to_string(static_cast<long long>(v));
    } else {
        char text[64];
        auto end = std::to_chars(text, text + sizeof text, v).ptr;
        return std::string(text, end);
    }
}
template <typename E>
E ReadEnumNumber(const Json& j, const FieldContext& ctx) {
    const auto v = IntegerIn<std::underlying_type_t<E>>(j);
    if (!v) {
        throw ctx.Error("enum value " + j.dump() + " is out of range");
    }
    return static_cast<E>(*v);
}
template <int N>
glm::vec<N, float> ReadVec(const Json& j, const FieldContext& ctx) {
    if (!j.is_array() || j.size() != N) {
        throw ctx.Error("expected an array of " + std::to_string(N) + " numbers, found " +
                        j.dump());
    }
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) {
        out[i] = ReadFloat(j[static_cast<size_t>(i)], ctx);
    }
    return out;
}
template <int N>
Json WriteVec(const glm::vec<N, float>& v) {
    Json out = Json::array();
    for (int i = 0; i < N; ++i) {
        out.push_back(v[i]);
    }
    return out;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& out, FieldContext& ctx) {
        if (!j.is_boolean()) {
            throw ctx.Error("expected true or false, found " + j.dump());
        }
        out = j.get<bool>();
    }
    static Json Write(const bool& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<int> {
    static void Read(const Json& j, int& out, FieldContext& ctx) {
        if (!j.is_number_integer()) {
            throw ctx.Error("expected a whole number, found " + j.dump());
        }
        const std::optional<int> v = IntegerIn<int>(j);
        if (!v) {
            throw ctx.Error("number " + j.dump() + " is out of range");
        }
        out = *v;
    }
    static Json Write(const int& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<float> {
    static void Read(const Json& j, float& out, FieldContext& ctx) {
        out = detail::ReadFloat(j, ctx);
    }
    static Json Write(const float& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<double> {
    static void Read(const Json& j, double& out, FieldContext& ctx) {
        if (!j.is_number()) {
            throw ctx.Error("expected a number, found " + j.dump());
        }
        out = j.get<double>();
        if (!std::isfinite(out)) {
            throw ctx.Error("number " + j.dump() + " is out of range");
        }
    }
    static Json Write(const double& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, FieldContext& ctx) {
        if (!j.is_string()) {
            throw ctx.Error("expected a string, found " + j.dump());
        }
        out = j.get<std::string>();
    }
    static Json Write(const std::string& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& j, Vec2& out, FieldContext& ctx) {
        out = detail::ReadVec<2>(j, ctx);
    }
    static Json Write(const Vec2& v, const WriteContext&) { return detail::WriteVec<2>(v); }
};
template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& j, Vec3& out, FieldContext& ctx) {
        out = detail::ReadVec<3>(j, ctx);
    }
    static Json Write(const Vec3& v, const WriteContext&) { return detail::WriteVec<3>(v); }
};
template <>
struct FieldCodec<Vec4> {
    static void Read(const Json& j, Vec4& out, FieldContext& ctx) {
        out = detail::ReadVec<4>(j, ctx);
    }
    static Json Write(const Vec4& v, const WriteContext&) { return detail::WriteVec<4>(v); }
};

/// Rotations are written as Euler angles in degrees [pitch, yaw, roll].
template <>
struct FieldCodec<Quat> {
    static void Read(const Json& j, Quat& out, FieldContext& ctx) {
        out = QuatFromEuler(detail::ReadVec<3>(j, ctx));
    }
    static Json Write(const Quat& v, const WriteContext&) {
        return detail::WriteVec<3>(EulerFromQuat(v));
    }
};

/// Colours are written [r, g, b] or [r, g, b, a] with channels 0-255 (alpha defaults to 255).
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& out, FieldContext& ctx) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
            throw ctx.Error("expected a colour [r, g, b, a] in 0-255, found " + j.dump());
        }
        float ch[4] = {255, 255, 255, 255};
        for (size_t i = 0; i < j.size(); ++i) {
            ch[i] = detail::ReadFloat(j[i], ctx);
            if (ch[i] < 0 || ch[i] > 255) {
                throw ctx.Error("colour channel " + j[i].dump() + " is outside 0-255");
            }
        }
        out = Color{ch[0] / 255.0f, ch[1] / 255.0f, ch[2] / 255.0f, ch[3] / 255.0f};
    }
    static Json Write(const Color& c, const WriteContext&) {
        auto to255 = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
        return Json::array({to255(c.r), to255(c.g), to255(c.b), to255(c.a)});
    }
};

template <>
struct FieldCodec<ResourcePath> {
    static void Read(const Json& j, ResourcePath& out, FieldContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) {
            throw ctx.Error("expected a resource path string, found " + j.dump());
        }
        std::string path = j.get<std::string>();
        if (std::string why = CheckResourcePath(path); !why.empty()) {
            throw ctx.Error(why);
        }
        if (ctx.resourceUses) {
            ctx.resourceUses->push_back({path, ctx.file, ctx.Pos(), ctx.field});
        }
        out.path = std::move(path);
    }
    static Json Write(const ResourcePath& v, const WriteContext&) {
        return v.path.empty() ? Json(nullptr) : Json(v.path);
    }
};

/// Curves are key lists: [[time, value], [time, value, inSlope, outSlope], ...].
template <>
struct FieldCodec<Curve> {
    static void Read(const Json& j, Curve& out, FieldContext& ctx) {
        try {
            out = Curve::FromJson(j);
        } catch (const std::exception& e) {
            throw ctx.Error(e.what());
        }
    }
    static Json Write(const Curve& v, const WriteContext&) { return v.ToJson(); }
};

/// Enums without a name table are written by value.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& out, FieldContext& ctx) {
        if (!j.is_number_integer()) {
            throw ctx.Error("expected an enum value, found " + j.dump());
        }
        out = detail::ReadEnumNumber<E>(j, ctx);
    }
    static Json Write(const E& v, const WriteContext&) {
        return static_cast<std::underlying_type_t<E>>(v);
    }
};

namespace detail {
inline void QueueReference(const Json& j, FieldContext& ctx,
                           std::function<std::string(GameObject&)> bind) {
    if (!j.is_string()) {
        throw ctx.Error("expected a reference path such as \"Turret/Barrel\", found " + j.dump());
    }
    if (!ctx.references) {
        throw ctx.Error("references are only allowed inside templates and scenes");
    }
    ctx.references->push_back(
        {j.get<std::string>(), ctx.file, ctx.Pos(), ctx.field, std::move(bind)});
}
inline Json WriteReference(const GameObject* target, const WriteContext& w) {
    if (!target || !w.root) {
        return nullptr;
    }
    std::string path = PathFromRoot(*w.root, *target);
    return path.empty() ? Json(nullptr) : Json(path);
}
}  // namespace detail

/// Object references: a path inside the same template (null for none).
template <>
struct FieldCodec<ObjectRef> {
    static void Read(const Json& j, ObjectRef& out, FieldContext& ctx) {
        out = ObjectRef();
        if (j.is_null()) {
            return;
        }
        ObjectRef* slot = &out;
        detail::QueueReference(j, ctx, [slot](GameObject& target) {
            *slot = ObjectRef(&target);
            return std::string();
        });
    }
    static Json Write(const ObjectRef& v, const WriteContext& w) {
        return detail::WriteReference(v.get(), w);
    }
};

/// Component references: the path of the object; the first component of type T on it is bound.
template <typename T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, FieldContext& ctx) {
        out = Ref<T>();
        if (j.is_null()) {
            return;
        }
        Ref<T>* slot = &out;
        detail::QueueReference(j, ctx, [slot](GameObject& target) {
            T* found = target.GetComponent<T>();
            if (!found) {
                return "object \"" + target.name() + "\" has no component of type " +
                       ReadableTypeName(typeid(T));
            }
            *slot = Ref<T>(found);
            return std::string();
        });
    }
    static Json Write(const Ref<T>& v, const WriteContext& w) {
        T* t = v.get();
        const Component* c = nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            c = t;
        } else {
            c = dynamic_cast<const Component*>(t);
        }
        return detail::WriteReference(c ? &c->gameObject() : nullptr, w);
    }
};

/// Lists are JSON arrays of their element type.
template <typename V>
struct FieldCodec<std::vector<V>> {
    static void Read(const Json& j, std::vector<V>& out, FieldContext& ctx) {
        if (!j.is_array()) {
            throw ctx.Error("expected a list, found " + j.dump());
        }
        out.clear();
        // Elements bound later by reference must not move, so size the list first.
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldContext element = ctx.Element(i);
            FieldCodec<V>::Read(j[i], out[i], element);
        }
    }
    static Json Write(const std::vector<V>& v, const WriteContext& w) {
        Json out = Json::array();
        for (const V& e : v) {
            out.push_back(FieldCodec<V>::Write(e, w));
        }
        return out;
    }
};

}  // namespace rg
