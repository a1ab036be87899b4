#pragma once
// A position-aware view of one JSON object inside a parsed document, for the game's own
// records. Every error is a ContentError naming the file, the line and column, and the field.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/content/JsonDocument.h"
#include "engine/math/Types.h"

namespace rg::game {

class JsonReader {
  public:
    /// View the value at `pointer` of `doc`; `field` is the dotted name used in messages.
    JsonReader(const JsonDocument& doc, std::string pointer = "", std::string field = "");

    /// Return the value viewed.
    const Json& value() const { return *value_; }
    /// Return whether the viewed object has `key`.
    bool Has(const std::string& key) const;
    /// Throw unless the viewed value is an object whose keys are all in `allowed`.
    void RequireObject(std::initializer_list<std::string_view> allowed) const;
    /// Throw unless the viewed value is an array.
    void RequireArray() const;
    /// Return the view of member `key` (which must exist).
    JsonReader Member(const std::string& key) const;
    /// Return the view of array element `index`.
    JsonReader Element(size_t index) const;
    /// Return the number of elements of the viewed array.
    size_t size() const { return value_->size(); }

    /// Read the viewed value as an integer (no fraction, within int), a number (finite as a
    /// float), a bool, a string. A number out of range is an error, never a wrapped value.
    int AsInt() const;
    float AsFloat() const;
    /// Read an integer and require it to lie in [min, max].
    int AsIntIn(int min, int max) const;
    /// Read a number and require it to lie in [min, max].
    float AsFloatIn(float min, float max) const;
    bool AsBool() const;
    std::string AsString() const;
    /// Read {"x","y"} and {"x","y","z"} objects.
    Vec2 AsXY() const;
    Vec3 AsXYZ() const;

    /// Return an error at the viewed value.
    ContentError Error(const std::string& message) const;

  private:
    const JsonDocument* doc_;
    std::string pointer_;
    std::string field_;
    const Json* value_;
};

}  // namespace rg::game
