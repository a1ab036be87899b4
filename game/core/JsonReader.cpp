/*
 * Wraps one value of a parsed document together with its JSON pointer and its dotted field name.
 * Member and Element return new readers with both extended, so an error raised at any depth can
 * look up its position in the document and name the field. The As methods check the kind before
 * they convert, and throw instead of returning a substitute.
 */
#include "game/core/JsonReader.h"

#include <cmath>

#include "engine/content/JsonNumbers.h"

namespace rg::game {

// Only the address of the document is kept, so it must outlive this reader and those derived from
// it.
JsonReader::JsonReader(const JsonDocument& doc, std::string pointer, std::string field)
    : doc_(&doc), pointer_(std::move(pointer)), field_(std::move(field)) {
    value_ = pointer_.empty() ? &doc.root() : &doc.root().at(Json::json_pointer(pointer_));
}

bool JsonReader::Has(const std::string& key) const {
    return value_->is_object() && value_->contains(key);
}

void JsonReader::RequireObject(std::initializer_list<std::string_view> allowed) const {
    if (!value_->is_object()) {
        throw Error("expected an object, found " + value_->dump());
    }
    for (const auto& item : value_->items()) {
        bool known = false;
        for (std::string_view a : allowed) {
            known = known || a == item.key();
        }
        if (!known) {
            // Raised through the member's own reader, so the position is that of the unknown key's
            // value and not of the enclosing object.
            throw Member(item.key()).Error("unknown field");
        }
    }
}

void JsonReader::RequireArray() const {
    if (!value_->is_array()) {
        throw Error("expected a list, found " + value_->dump());
    }
}

JsonReader JsonReader::Member(const std::string& key) const {
    if (!Has(key)) {
        throw Error("missing field '" + key + "'");
    }
    // From field "gunDataDic", Member("RPG") gives "gunDataDic.RPG"; at the root the key stands
    // alone, without a leading dot.
    return JsonReader(*doc_, JsonChild(pointer_, key), field_.empty() ? key : field_ + "." + key);
}

// Does not check the kind or the index itself; call RequireArray first and keep index below
// size().
JsonReader JsonReader::Element(size_t index) const {
    return JsonReader(*doc_, JsonChild(pointer_, index),
                      field_ + "[" + std::to_string(index) + "]");
}

int JsonReader::AsInt() const {
    if (value_->is_number_integer()) {
        if (const std::optional<int> v = IntegerIn<int>(*value_)) {
            return *v;
        }
        throw Error("number " + value_->dump() + " is out of range");
    }
    if (value_->is_number_float()) {
        const double d = value_->get<double>();
        // A number written as 3.0 is accepted as 3, while 3.5 falls through to the whole-number
        // error at the end.
        if (std::isfinite(d) && std::floor(d) == d) {
            if (const std::optional<int> v = WholeNumberIn<int>(d)) {
                return *v;
            }
            throw Error("number " + value_->dump() + " is out of range");
        }
    }
    throw Error("expected a whole number, found " + value_->dump());
}

float JsonReader::AsFloat() const {
    if (!value_->is_number()) {
        throw Error("expected a number, found " + value_->dump());
    }
    // Values are read as double first, so one too large for a float is reported and does not
    // become infinity.
    if (const std::optional<float> v = FiniteFloat(value_->get<double>())) {
        return *v;
    }
    throw Error("number " + value_->dump() + " is out of range");
}

int JsonReader::AsIntIn(int min, int max) const {
    const int v = AsInt();
    if (v < min || v > max) {
        throw Error("number " + std::to_string(v) + " is outside " + std::to_string(min) + ".." +
                    std::to_string(max));
    }
    return v;
}

float JsonReader::AsFloatIn(float min, float max) const {
    const float v = AsFloat();
    if (v < min || v > max) {
        throw Error("number " + value_->dump() + " is outside " + Json(min).dump() + ".." +
                    Json(max).dump());
    }
    return v;
}

bool JsonReader::AsBool() const {
    if (!value_->is_boolean()) {
        throw Error("expected true or false, found " + value_->dump());
    }
    return value_->get<bool>();
}

std::string JsonReader::AsString() const {
    if (!value_->is_string()) {
        throw Error("expected a string, found " + value_->dump());
    }
    return value_->get<std::string>();
}

Vec2 JsonReader::AsXY() const {
    // Refuses extra keys; the Member calls below then refuse missing ones, so exactly x and y must
    // be present.
    RequireObject({"x", "y"});
    return {Member("x").AsFloat(), Member("y").AsFloat()};
}

Vec3 JsonReader::AsXYZ() const {
    RequireObject({"x", "y", "z"});
    return {Member("x").AsFloat(), Member("y").AsFloat(), Member("z").AsFloat()};
}

ContentError JsonReader::Error(const std::string& message) const {
    return ContentError(doc_->file(), doc_->PosOf(pointer_), field_, message);
}

}  // namespace rg::game
