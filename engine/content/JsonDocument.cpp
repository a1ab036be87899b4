#include "engine/content/JsonDocument.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace rg {

namespace {

// Reads the text through the parser while publishing how far it has got, so the event handler
// below knows the byte offset of each token.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    const char** cursor = nullptr;

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        ++at;
        *cursor = at;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
        return a.at == b.at;
    }
};

// Turns byte offsets into lines and columns in logarithmic time (a scene file has thousands of
// values, so scanning from the start for each would be quadratic).
class LineIndex {
  public:
    explicit LineIndex(const std::string& text) {
        starts_.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                starts_.push_back(i + 1);
            }
        }
        size_ = text.size();
    }
    SourcePos At(size_t offset) const {
        offset = std::min(offset, size_);
        auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
        size_t line = static_cast<size_t>(next - starts_.begin());
        return {static_cast<int>(line), static_cast<int>(offset - starts_[line - 1] + 1)};
    }

  private:
    std::vector<size_t> starts_;
    size_t size_ = 0;
};

// Builds the value tree like the library's own builder and records a position for each value.
class PositionRecorder {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    PositionRecorder(const std::string& text, const char** cursor,
                     std::unordered_map<std::string, SourcePos>& positions, Json& root)
        : text_(text), lines_(text), cursor_(cursor), positions_(positions), root_(root) {}

    bool null() { return Add(nullptr, 0); }
    bool boolean(bool v) { return Add(v, 0); }
    bool number_integer(number_integer_t v) { return Add(v, 0); }
    bool number_unsigned(number_unsigned_t v) { return Add(v, 0); }
    bool number_float(number_float_t v, const string_t& /*raw*/) { return Add(v, 0); }
    bool string(string_t& v) { return Add(v, v.size() + 2); }
    bool binary(binary_t& v) { return Add(Json::binary(v), 0); }
    bool start_object(std::size_t /*size*/) { return Open(Json::object()); }
    bool start_array(std::size_t /*size*/) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& k) {
        Frame& top = stack_.back();
        if (top.value->contains(k)) {
            duplicateKey_ = k;
            duplicatePos_ = Here(k.size() + 2);
            return false;
        }
        pendingKey_ = k;
        pendingKeyPos_ = Here(k.size() + 2);
        return true;
    }

    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& ex) {
        errorOffset_ = position;
        errorMessage_ = ex.what();
        return false;
    }

    const std::string& duplicateKey() const { return duplicateKey_; }
    SourcePos duplicatePos() const { return duplicatePos_; }
    size_t errorOffset() const { return errorOffset_; }
    const std::string& errorMessage() const { return errorMessage_; }

  private:
    struct Frame {
        Json* value;
        std::string pointer;
    };

    // The position of a token that ends where the parser now stands and is `length` bytes long.
    SourcePos Here(size_t length) const {
        size_t end = static_cast<size_t>(*cursor_ - text_.data());
        size_t start = end >= length ? end - length : 0;
        return lines_.At(start);
    }

    // Place a value in the current container; returns where it went.
    Json* Place(Json value, size_t tokenLength, std::string& pointer) {
        if (stack_.empty()) {
            root_ = std::move(value);
            pointer.clear();
            positions_[pointer] = Here(tokenLength);
            return &root_;
        }
        Frame& top = stack_.back();
        if (top.value->is_array()) {
            pointer = JsonChild(top.pointer, top.value->size());
            positions_[pointer] = Here(tokenLength);
            top.value->push_back(std::move(value));
            return &top.value->back();
        }
        pointer = JsonChild(top.pointer, pendingKey_);
        positions_[pointer] = pendingKeyPos_;
        Json& slot = (*top.value)[pendingKey_];
        slot = std::move(value);
        return &slot;
    }

    bool Add(Json value, size_t tokenLength) {
        std::string pointer;
        Place(std::move(value), tokenLength, pointer);
        return true;
    }
    bool Open(Json container) {
        std::string pointer;
        Json* at = Place(std::move(container), 1, pointer);
        stack_.push_back({at, std::move(pointer)});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    const std::string& text_;
    LineIndex lines_;
    const char** cursor_;
    std::unordered_map<std::string, SourcePos>& positions_;
    Json& root_;
    // Array elements only move while their own array grows, and an open container is always the
    // last element of its parent, so the pointers on this stack stay valid.
    std::vector<Frame> stack_;
    std::string pendingKey_;
    SourcePos pendingKeyPos_;
    std::string duplicateKey_;
    SourcePos duplicatePos_;
    size_t errorOffset_ = 0;
    std::string errorMessage_;
};

// The library's message starts with its own tag and a position; keep only what went wrong.
std::string PlainParseMessage(const std::string& what) {
    size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

JsonDocument JsonDocument::Parse(const std::string& text, std::string file) {
    JsonDocument doc;
    doc.file_ = std::move(file);
    const char* cursor = text.data();
    PositionRecorder recorder(text, &cursor, doc.positions_, doc.root_);
    CountingIterator first{text.data(), &cursor};
    CountingIterator last{text.data() + text.size(), &cursor};
    bool ok = Json::sax_parse(first, last, &recorder);
    if (!recorder.duplicateKey().empty()) {
        throw ContentError(doc.file_, recorder.duplicatePos(), recorder.duplicateKey(),
                           "key appears twice in the same object");
    }
    if (!ok) {
        // The parser reports a byte count; turn it into the line and column an editor shows.
        size_t offset = recorder.errorOffset() > 0 ? recorder.errorOffset() - 1 : 0;
        throw ContentError(doc.file_, PosOfOffset(text, offset), "",
                           "malformed JSON: " + PlainParseMessage(recorder.errorMessage()));
    }
    return doc;
}

SourcePos JsonDocument::PosOf(const std::string& pointer) const {
    auto it = positions_.find(pointer);
    return it == positions_.end() ? SourcePos{} : it->second;
}

SourcePos JsonDocument::PosOfOffset(const std::string& text, size_t offset) {
    return LineIndex(text).At(offset);
}

std::string JsonChild(const std::string& pointer, const std::string& key) {
    std::string out = pointer;
    out.reserve(pointer.size() + key.size() + 1);
    out += '/';
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonChild(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

}  // namespace rg
