#pragma once
// Problems found in content files. Every message names the file, the position in it and, where
// there is one, the field, so a level designer can go straight to the line.
#include <stdexcept>
#include <string>

namespace rg {

/// A line and column in a text file, both counted from 1 (0 when unknown).
struct SourcePos {
    int line = 0;
    int column = 0;
    friend bool operator==(const SourcePos&, const SourcePos&) = default;
};

/// An error in a content file: "file:line:column: field 'name': message".
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, SourcePos pos, std::string field, const std::string& message);

    /// Return the file (or resource path) the problem is in.
    const std::string& file() const { return file_; }
    /// Return where in the file the problem is.
    SourcePos pos() const { return pos_; }
    /// Return the field the problem is in ("" when it is not in a field).
    const std::string& field() const { return field_; }
    /// Return the message without the file and position.
    const std::string& detail() const { return detail_; }

  private:
    std::string file_;
    SourcePos pos_;
    std::string field_;
    std::string detail_;
};

}  // namespace rg
