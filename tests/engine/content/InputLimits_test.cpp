// Numbers and nesting that no file may smuggle past the readers: each is a content error with the
// file, line and column, never a wrapped or infinite value and never a crash.
#include <gtest/gtest.h>

#include <string>

#include "ContentFixture.h"
#include "TestComponents.h"
#include "engine/content/JsonDocument.h"
#include "engine/content/Template.h"

namespace rg::test {
namespace {

// Gives the error message, or an empty string when the text parses. Only ContentError is caught,
// so any other exception escapes and fails the test.
std::string ParseError(const std::string& text) {
    try {
        JsonDocument::Parse(text, "F.json");
    } catch (const ContentError& e) {
        return e.what();
    }
    return {};
}

// Wraps inner in depth pairs of open and close: Nested(2, "[", "]", "1") gives [[1]].
std::string Nested(int depth, const char* open, const char* close, const char* inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

TEST(JsonInputTest, NestingBeyondTheBoundIsAnErrorWithItsPosition) {
    EXPECT_EQ(ParseError(Nested(kMaxJsonDepth, "[", "]", "1")), "");
    // The inner {} is a level too, so one wrapper fewer than the bound lands exactly on it and
    // must still parse.
    EXPECT_EQ(ParseError(Nested(kMaxJsonDepth - 1, "{\"a\":", "}", "{}")), "");
    // One level too many: with a bound of 256 the 257th bracket is refused, and as the text is all
    // brackets it stands at column 257.
    const std::string tooDeep = ParseError(Nested(kMaxJsonDepth + 1, "[", "]", ""));
    EXPECT_NE(tooDeep.find("F.json:1:257: malformed JSON: nested deeper than 256"),
              std::string::npos)
        << tooDeep;
    // The case that overflowed the stack: 100,000 levels.
    EXPECT_NE(ParseError(Nested(100000, "{\"k\":", "}", "1")).find("nested deeper"),
              std::string::npos);
}

TEST(JsonInputTest, ParserMessagesNameTheRealProblem) {
    struct Case {
        // A std::string built with an explicit length, because a plain C string would end at the
        // NUL byte that two of the cases contain.
        std::string text;
        const char* mentions;
    };
    const Case cases[] = {
        {"{\"\":1,\"\":2}", "F.json:1:7: the empty key \"\" appears twice"},
        {"{\"a\":1,\n\"a\":2}", "F.json:2:1: field 'a': key appears twice"},
        {std::string("\0{}", 3), "F.json:1:1: malformed JSON: a NUL byte"},
        {std::string("{\"a\": \"x\0\"}", 11), "F.json:1:9: malformed JSON: a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        const std::string error = ParseError(c.text);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// Positions must belong to each document's own state: a copy-constructed and an assigned document
// have to answer like the parsed one.
TEST(JsonInputTest, PositionsFollowCopiesOfTheDocument) {
    const JsonDocument parsed =
        JsonDocument::Parse("{\n  \"list\": [1,\n    {\"deep\": [true]}]}", "F.json");
    const JsonDocument copy = parsed;  // NOLINT: the copy is the point
    JsonDocument assigned;
    assigned = copy;
    // The braced list needs a single element type; assigned is not const, so its address is cast
    // to match the other two.
    for (const JsonDocument* doc : {&parsed, &copy, static_cast<const JsonDocument*>(&assigned)}) {
        EXPECT_EQ(doc->PosOf("/list"), (SourcePos{2, 3}));
        EXPECT_EQ(doc->PosOf("/list/1/deep"), (SourcePos{3, 6}));
        // A path that leads to nothing yields a default SourcePos instead of an error.
        EXPECT_EQ(doc->PosOf("/list/7"), SourcePos{});
    }
}

// Goes through real template files, since the ranges are checked when fields are read, after the
// JSON itself has parsed.
class FieldRangeTest : public ContentTest {};

TEST_F(FieldRangeTest, OutOfRangeNumbersAreContentErrors) {
    struct Case {
        const char* fields;  // a template body
        const char* mentions;
    };
    // The numbers sit just past what the target type can hold, or fit the type but break the
    // field's own range. 2147483648 is one more than a 32-bit int can hold, and 4294967296 is
    // 2^32, which cut to 32 bits would pass as a harmless 0. 2147483647 does fit an int, yet
    // maxObstacles stops at 4096.
    const Case cases[] = {
        // Finite as a double, infinite as a float.
        {R"("position": [0, 1e39, 0])", "T.json:1:22: field 'position': number 1e+39 is out of"},
        {R"("components": [{"type": "TestHealth", "fields": {"hitPoints": 2147483648}}])",
         "field 'hitPoints': number 2147483648 is out of range"},
        {R"("components": [{"type": "TestHealth", "fields": {"hitPoints": 18446744073709551615}}])",
         "field 'hitPoints': number 18446744073709551615 is out of range"},
        {R"("layer": 4294967296)", "field 'layer': number 4294967296 is out of range"},
        {R"("components": [{"type": "CapsuleCollider", "fields": {"direction": 4294967296}}])",
         "field 'direction': enum value 4294967296 is out of range"},
        {R"("components": [{"type": "NavigationMesh", "fields": {"agentRadius": 1e30}}])",
         "field 'agentRadius': number 1e+30 is outside 0..100"},
        {R"("components": [{"type": "NavigationMesh", "fields": {"maxObstacles": 2147483647}}])",
         "field 'maxObstacles': number 2147483647 is outside 1..4096"},
        {R"("components": [{"type": "NavigationMesh", "fields": {"cellSize": 0}}])",
         "field 'cellSize': number 0 is outside 0.01..10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Every case rewrites the same T.json, so nothing kept from the case before may answer for
        // the new text.
        resources().ClearCache();
        Write("T.json", std::string("{\"kind\": \"template\", ") + c.fields + "}");
        // Stays empty if the load succeeds, and then the search below finds nothing and the case
        // fails.
        std::string error;
        try {
            resources().LoadTemplate("T");
        } catch (const ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST_F(FieldRangeTest, ChildrenNestedBeyondTheBoundAreRefused) {
    std::string deep = "{\"kind\": \"template\", \"children\": [";
    // Each of the 200 children opens an object and an array, adding 400 levels to the outer two,
    // well beyond 256.
    deep += Nested(200, "{\"children\": [", "]}", "");
    deep += "]}";
    Write("Deep.json", deep);
    try {
        resources().LoadTemplate("Deep");
        ADD_FAILURE() << "a template nested 400 levels deep loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 256"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace rg::test
