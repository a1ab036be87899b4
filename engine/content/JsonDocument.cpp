#include "engine/content/JsonDocument.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace rg {

namespace {

using Positions = std::vector<std::pair<const Json*, SourcePos>>;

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

    PositionRecorder(const std::string& text, const char** cursor, Positions& positions, Json& root,
                     SourcePos& rootPos)
        : text_(text),
          lines_(text),
          cursor_(cursor),
          positions_(positions),
          root_(root),
          rootPos_(rootPos) {}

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
            duplicate_ = true;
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

    bool duplicate() const { return duplicate_; }
    const std::string& duplicateKey() const { return duplicateKey_; }
    SourcePos duplicatePos() const { return duplicatePos_; }
    bool tooDeep() const { return tooDeep_; }
    SourcePos tooDeepPos() const { return tooDeepPos_; }
    size_t errorOffset() const { return errorOffset_; }
    const std::string& errorMessage() const { return errorMessage_; }

  private:
    struct Frame {
        Json* value;
        // An array's elements move while it grows, so their positions wait here until it closes.
        std::vector<SourcePos> elementPositions;
    };

    // The position of a token that ends where the parser now stands and is `length` bytes long.
    SourcePos Here(size_t length) const {
        size_t end = static_cast<size_t>(*cursor_ - text_.data());
        size_t start = end >= length ? end - length : 0;
        return lines_.At(start);
    }

    // Place a value in the current container; returns where it went.
    Json* Place(Json value, size_t tokenLength) {
        if (stack_.empty()) {
            root_ = std::move(value);
            rootPos_ = Here(tokenLength);
            return &root_;
        }
        Frame& top = stack_.back();
        if (top.value->is_array()) {
            top.elementPositions.push_back(Here(tokenLength));
            top.value->push_back(std::move(value));
            return &top.value->back();
        }
        // Object members live in map nodes, which never move.
        Json& slot = (*top.value)[pendingKey_];
        slot = std::move(value);
        positions_.emplace_back(&slot, pendingKeyPos_);
        return &slot;
    }

    bool Add(Json value, size_t tokenLength) {
        Place(std::move(value), tokenLength);
        return true;
    }
    bool Open(Json container) {
        if (stack_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            tooDeep_ = true;
            tooDeepPos_ = Here(1);
            return false;
        }
        Json* at = Place(std::move(container), 1);
        stack_.push_back({at, {}});
        return true;
    }
    bool Close() {
        Frame& top = stack_.back();
        if (top.value->is_array()) {
            for (size_t i = 0; i < top.elementPositions.size(); ++i) {
                positions_.emplace_back(&(*top.value)[i], top.elementPositions[i]);
            }
        }
        stack_.pop_back();
        return true;
    }

    const std::string& text_;
    LineIndex lines_;
    const char** cursor_;
    Positions& positions_;
    Json& root_;
    SourcePos& rootPos_;
    // Array elements only move while their own array grows, and an open container is always the
    // last element of its parent, so the pointers on this stack stay valid.
    std::vector<Frame> stack_;
    std::string pendingKey_;
    SourcePos pendingKeyPos_;
    bool duplicate_ = false;
    std::string duplicateKey_;
    SourcePos duplicatePos_;
    bool tooDeep_ = false;
    SourcePos tooDeepPos_;
    size_t errorOffset_ = 0;
    std::string errorMessage_;
};

bool ByAddress(const std::pair<const Json*, SourcePos>& a,
               const std::pair<const Json*, SourcePos>& b) {
    return std::less<const Json*>()(a.first, b.first);
}

// Return the position kept for `value`, or null.
const SourcePos* Find(const Positions& positions, const Json* value) {
    auto it = std::lower_bound(positions.begin(), positions.end(),
                               std::make_pair(value, SourcePos{}), ByAddress);
    return it != positions.end() && it->first == value ? &it->second : nullptr;
}

// Copy the positions of `from`'s tree onto the same values of `to`'s (an identical copy).
void MapPositions(const Json& from, const Json& to, const Positions& source, Positions& target) {
    // Iterative, so a copy never depends on how deep the tree is.
    std::vector<std::pair<const Json*, const Json*>> pending{{&from, &to}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        if (!a->is_structured()) {
            continue;
        }
        auto ia = a->begin();
        auto ib = b->begin();
        for (; ia != a->end() && ib != b->end(); ++ia, ++ib) {
            const Json* ca = &*ia;
            const Json* cb = &*ib;
            if (const SourcePos* pos = Find(source, ca)) {
                target.emplace_back(cb, *pos);
            }
            pending.emplace_back(ca, cb);
        }
    }
    std::sort(target.begin(), target.end(), ByAddress);
}

// Return the value `pointer` names inside `root`, or null when it names none.
const Json* Resolve(const Json& root, const std::string& pointer) {
    const Json* at = &root;
    size_t i = 0;
    while (i < pointer.size()) {
        if (pointer[i] != '/') {
            return nullptr;
        }
        size_t next = pointer.find('/', i + 1);
        if (next == std::string::npos) {
            next = pointer.size();
        }
        std::string token;
        for (size_t k = i + 1; k < next; ++k) {
            if (pointer[k] == '~' && k + 1 < next &&
                (pointer[k + 1] == '0' || pointer[k + 1] == '1')) {
                token += pointer[k + 1] == '0' ? '~' : '/';
                ++k;
            } else {
                token += pointer[k];
            }
        }
        if (at->is_object()) {
            auto it = at->find(token);
            if (it == at->end()) {
                return nullptr;
            }
            at = &*it;
        } else if (at->is_array()) {
            if (token.empty() || token.size() > 18 ||
                token.find_first_not_of("0123456789") != std::string::npos) {
                return nullptr;
            }
            const size_t index = std::stoull(token);
            if (index >= at->size()) {
                return nullptr;
            }
            at = &(*at)[index];
        } else {
            return nullptr;
        }
        i = next;
    }
    return at;
}

// The library's message starts with its own tag and a position; keep only what went wrong.
std::string PlainParseMessage(const std::string& what) {
    size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

JsonDocument::JsonDocument(const JsonDocument& other)
    : file_(other.file_), root_(other.root_), rootPos_(other.rootPos_) {
    positions_.reserve(other.positions_.size());
    MapPositions(other.root_, root_, other.positions_, positions_);
}

JsonDocument& JsonDocument::operator=(const JsonDocument& other) {
    if (this != &other) {
        JsonDocument copy(other);
        *this = std::move(copy);
    }
    return *this;
}

JsonDocument JsonDocument::Parse(const std::string& text, std::string file) {
    JsonDocument doc;
    doc.file_ = std::move(file);
    // The parser stops at a NUL byte as if the text ended there; name the real problem.
    if (size_t nul = text.find('\0'); nul != std::string::npos) {
        throw ContentError(doc.file_, PosOfOffset(text, nul), "",
                           "malformed JSON: a NUL byte (is this a text file?)");
    }
    const char* cursor = text.data();
    PositionRecorder recorder(text, &cursor, doc.positions_, doc.root_, doc.rootPos_);
    CountingIterator first{text.data(), &cursor};
    CountingIterator last{text.data() + text.size(), &cursor};
    bool ok = Json::sax_parse(first, last, &recorder);
    if (recorder.duplicate()) {
        throw ContentError(doc.file_, recorder.duplicatePos(), recorder.duplicateKey(),
                           recorder.duplicateKey().empty()
                               ? "the empty key \"\" appears twice in the same object"
                               : "key appears twice in the same object");
    }
    if (recorder.tooDeep()) {
        throw ContentError(
            doc.file_, recorder.tooDeepPos(), "",
            "malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
    if (!ok) {
        // The parser reports a byte count; turn it into the line and column an editor shows.
        size_t offset = recorder.errorOffset() > 0 ? recorder.errorOffset() - 1 : 0;
        throw ContentError(doc.file_, PosOfOffset(text, offset), "",
                           "malformed JSON: " + PlainParseMessage(recorder.errorMessage()));
    }
    std::sort(doc.positions_.begin(), doc.positions_.end(), ByAddress);
    doc.positions_.shrink_to_fit();
    return doc;
}

SourcePos JsonDocument::PosOf(const std::string& pointer) const {
    if (pointer.empty()) {
        return rootPos_;
    }
    const Json* value = Resolve(root_, pointer);
    if (!value) {
        return {};
    }
    const SourcePos* pos = Find(positions_, value);
    return pos ? *pos : SourcePos{};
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
