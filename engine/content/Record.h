#pragma once
// Typed records read from JSON: weapon data, level records, scene settings. A record type lists
// its fields once, in a static Describe function, with the same field types components use:
//
//     struct WeaponData {
//         float damage = 10;   // hit points per shot
//         int clipSize = 30;
//         static void Describe(rg::RecordBuilder<WeaponData>& r) {
//             r.Field("damage", &WeaponData::damage);
//             r.Field("clipSize", &WeaponData::clipSize);
//         }
//     };
//
// A record is a JSON object; absent fields keep their defaults, unknown ones are an error. A
// record can be a field of another record or a list element. The key "kind" is reserved for the
// resource kind marker and skipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/FieldCodec.h"

namespace rg {

template <typename R>
class RecordBuilder;

/// A type with a static Describe(RecordBuilder<R>&).
template <typename R>
concept DescribedRecord = requires(RecordBuilder<R>& b) {
    R::Describe(b);
};

/// One field of a record type.
template <typename R>
struct RecordField {
    std::string name;
    std::function<void(R&, const Json&, FieldContext&)> read;
    std::function<Json(const R&, const WriteContext&)> write;
};

/// Collects the fields of record type R inside its Describe function.
template <typename R>
class RecordBuilder {
  public:
    explicit RecordBuilder(std::vector<RecordField<R>>& fields) : fields_(fields) {}

    /// Register member `member` as the field `name`.
    template <typename V>
    RecordBuilder& Field(std::string name, V R::*member) {
        fields_.push_back({std::move(name),
                           [member](R& r, const Json& j, FieldContext& ctx) {
                               FieldCodec<V>::Read(j, r.*member, ctx);
                           },
                           [member](const R& r, const WriteContext& w) {
                               return FieldCodec<V>::Write(r.*member, w);
                           }});
        return *this;
    }

  private:
    std::vector<RecordField<R>>& fields_;
};

/// Return the field list of record type R (built once).
template <DescribedRecord R>
const std::vector<RecordField<R>>& RecordFields() {
    static const std::vector<RecordField<R>> fields = [] {
        std::vector<RecordField<R>> out;
        RecordBuilder<R> builder(out);
        R::Describe(builder);
        return out;
    }();
    return fields;
}

template <DescribedRecord R>
struct FieldCodec<R> {
    static void Read(const Json& j, R& out, FieldContext& ctx) {
        if (!j.is_object()) {
            throw ctx.Error("expected an object, found " + j.dump());
        }
        const auto& fields = RecordFields<R>();
        for (const auto& [key, value] : j.items()) {
            if (key == "kind") {
                continue;
            }
            FieldContext member = ctx.Member(key);
            const RecordField<R>* field = nullptr;
            for (const auto& f : fields) {
                if (f.name == key) {
                    field = &f;
                    break;
                }
            }
            if (!field) {
                throw member.Error("no field of this name in " + ReadableTypeName(typeid(R)));
            }
            field->read(out, value, member);
        }
    }
    static Json Write(const R& r, const WriteContext& w) {
        Json out = Json::object();
        for (const auto& f : RecordFields<R>()) {
            out[f.name] = f.write(r, w);
        }
        return out;
    }
};

/// Read a whole document as a record of type R (references are refused).
template <DescribedRecord R>
R ReadRecord(const JsonDocument& doc) {
    R out{};
    FieldContext ctx{doc.file(), {}, "", nullptr, &doc, ""};
    FieldCodec<R>::Read(doc.root(), out, ctx);
    return out;
}

}  // namespace rg
