/*
 * Turns the JSON of a behaviour tree into a checked BehaviorTreeAsset. The public Parse overloads
 * and the resource loader meet in the private Parse, which checks the top-level object and hands
 * the root to Parser. Parser descends recursively, building one BehaviorNodeDef per JSON node and
 * extending a JSON pointer at each level so that an error can say where it happened. The first
 * fault throws a ContentError, so a caller never receives a half-built tree.
 */
#include "engine/bt/BehaviorTreeAsset.h"

#include <initializer_list>

#include "engine/bt/TaskRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/ResourceKinds.h"
#include "engine/content/ValueRanges.h"

namespace rg {
namespace {

using Json = nlohmann::json;
using Kind = BehaviorNodeDef::Kind;

constexpr const char* kTreeKind = "tree";

std::shared_ptr<const BehaviorTreeAsset> ParseTreeResource(const JsonDocument& doc, Resources&) {
    return BehaviorTreeAsset::Parse(doc);
}

// Holds only what error messages need; the node being built is passed along as an argument. source
// is a reference, so the string must outlive the parser.
struct Parser {
    const std::string& source;
    const JsonDocument* doc;  // positions, when the tree came from a file

    [[noreturn]] void Fail(const std::string& pointer, const std::string& field,
                           const std::string& message) const {
        SourcePos pos = doc ? doc->PosOf(pointer) : SourcePos{};
        // A position without a positive line counts as unknown. Trees parsed from plain JSON have
        // no document and take the second throw, ending for example in "(at /root/children/1)".
        if (pos.line > 0) {
            throw ContentError(source, pos, field, message);
        }
        // Without a line to point at, the JSON pointer says where.
        throw ContentError(source, pos, field,
                           message + " (at " + (pointer.empty() ? "/" : pointer) + ")");
    }

    // Refuses keys outside the allowed list, so a misspelt optional key such as "polcy" is an
    // error instead of silently leaving the default. The pointer is that of the enclosing node,
    // and the field names the key.
    void OnlyKeys(const Json& node, const std::string& pointer,
                  std::initializer_list<const char*> allowed) const {
        for (const auto& [key, value] : node.items()) {
            bool known = false;
            for (const char* a : allowed) {
                known = known || key == a;
            }
            if (!known) {
                Fail(pointer, key, "unknown field");
            }
        }
    }

    Kind KindOf(const std::string& type, const std::string& pointer) const {
        // Names match exactly, including case. Kind::Task is absent, so "type": "Task" is refused
        // and the message points to the "task" key.
        static const std::pair<const char*, Kind> kKinds[] = {
            {"Sequence", Kind::Sequence}, {"Selector", Kind::Selector},
            {"Parallel", Kind::Parallel}, {"Repeater", Kind::Repeater},
            {"Inverter", Kind::Inverter}, {"Wait", Kind::Wait}};
        for (const auto& [name, kind] : kKinds) {
            if (type == name) {
                return kind;
            }
        }
        Fail(pointer, "type",
             "unknown node type '" + type +
                 "' (Sequence, Selector, Parallel, Repeater, Inverter or Wait; "
                 "tasks are written with \"task\")");
    }

    BehaviorNodeDef Node(const Json& node, const std::string& pointer) const {
        if (!node.is_object()) {
            Fail(pointer, "", "a node must be an object");
        }
        BehaviorNodeDef def;
        // Set before any helper runs, because Task, Children, Child and Repeat read def.pointer
        // for their errors and for the pointers of nested nodes.
        def.pointer = pointer;
        // "task" is tested before "type". A node with both goes to Task, whose key list then
        // refuses "type".
        if (node.contains("task")) {
            Task(node, def);
            return def;
        }
        // Indexing a const Json with a key it lacks is undefined, so contains comes first here and
        // in the other checks.
        if (!node.contains("type") || !node["type"].is_string()) {
            Fail(pointer, "type", "a node needs a \"type\" (a string) or a \"task\"");
        }
        def.kind = KindOf(node["type"].get<std::string>(), pointer);
        switch (def.kind) {
            case Kind::Sequence:
            case Kind::Selector:
                OnlyKeys(node, pointer, {"type", "name", "children"});
                Children(node, def, 1);
                break;
            case Kind::Parallel:
                OnlyKeys(node, pointer, {"type", "name", "children", "policy"});
                Children(node, def, 1);
                def.policy = Policy(node, pointer);
                break;
            case Kind::Repeater:
                OnlyKeys(node, pointer, {"type", "name", "child", "count", "forever"});
                Repeat(node, def);
                Child(node, def);
                break;
            case Kind::Inverter:
                OnlyKeys(node, pointer, {"type", "name", "child"});
                Child(node, def);
                break;
            case Kind::Wait:
                OnlyKeys(node, pointer, {"type", "name", "seconds"});
                // The range test is negated as a whole so that NaN, which fails both comparisons,
                // is refused as well. Both limits are accepted.
                if (!node.contains("seconds") || !node["seconds"].is_number() ||
                    !(node["seconds"].get<double>() >= 0 &&
                      node["seconds"].get<double>() <= ranges::kMaxSeconds)) {
                    Fail(pointer, "seconds",
                         "a wait needs \"seconds\", a number from 0 to " +
                             std::to_string(static_cast<int>(ranges::kMaxSeconds)));
                }
                def.seconds = node["seconds"].get<double>();
                break;
            // KindOf does not return this kind, as task nodes have left above; the case completes
            // the switch over the enum.
            case Kind::Task:
                break;
        }
        return def;
    }

    void Task(const Json& node, BehaviorNodeDef& def) const {
        OnlyKeys(node, def.pointer, {"task", "name", "fields"});
        const Json& type = node["task"];
        if (!type.is_string()) {
            Fail(def.pointer, "task", "the task type must be a string");
        }
        def.kind = Kind::Task;
        // Points at the entry owned by the registry; the node does not own it.
        def.task = TaskRegistry::Instance().Find(type.get<std::string>());
        if (!def.task) {
            Fail(def.pointer, "task", "unknown task type '" + type.get<std::string>() + "'");
        }
        // Without "fields" the node keeps its default empty object, so the asset overrides no
        // field of the task.
        if (!node.contains("fields")) {
            return;
        }
        const Json& fields = node["fields"];
        std::string fieldsAt = def.pointer + "/fields";
        if (!fields.is_object()) {
            Fail(def.pointer, "fields", "task fields must be an object");
        }
        // Setting every field on a throwaway task checks names and kinds now, so a broken
        // tree fails when it is loaded rather than when a unit first runs it.
        std::unique_ptr<rg::Task> probe = def.task->Create();
        for (const auto& [name, value] : fields.items()) {
            try {
                def.task->SetField(*probe, name, value);
            } catch (const TaskFieldError& e) {
                // A TaskFieldError knows no position, so it is thrown again with the pointer of
                // the value, such as /root/children/0/fields/timer.
                Fail(fieldsAt + "/" + name, name, e.what());
            }
        }
        def.fields = fields;
    }

    // Appends the child nodes in array order, the order in which a sequence or selector takes
    // them. With atLeast 1, an empty array is refused just like a missing one.
    void Children(const Json& node, BehaviorNodeDef& def, size_t atLeast) const {
        if (!node.contains("children") || !node["children"].is_array() ||
            node["children"].size() < atLeast) {
            Fail(def.pointer, "children", "a composite needs a non-empty \"children\" array");
        }
        const Json& children = node["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            def.children.push_back(
                Node(children[i], def.pointer + "/children/" + std::to_string(i)));
        }
    }

    void Child(const Json& node, BehaviorNodeDef& def) const {
        if (!node.contains("child")) {
            Fail(def.pointer, "child", "a decorator needs a \"child\" node");
        }
        // A decorator's single child is stored as the only element of children, though its pointer
        // ends in "/child" without an index.
        def.children.push_back(Node(node["child"], def.pointer + "/child"));
    }

    ParallelPolicy Policy(const Json& node, const std::string& pointer) const {
        if (!node.contains("policy")) {
            return ParallelPolicy::All;
        }
        const Json& p = node["policy"];
        // Comparing with a string is false for JSON of another type, so a number or null also
        // reaches Fail. Fail does not return, so no value is needed after it.
        if (p == "all") {
            return ParallelPolicy::All;
        }
        if (p == "any") {
            return ParallelPolicy::Any;
        }
        Fail(pointer, "policy", "must be \"all\" or \"any\"");
    }

    void Repeat(const Json& node, BehaviorNodeDef& def) const {
        bool hasCount = node.contains("count");
        // True only for the boolean true. A value of another type gives false here and is refused
        // by the next check, before the two keys are weighed against each other.
        bool forever = node.contains("forever") && node["forever"] == true;
        if (node.contains("forever") && !node["forever"].is_boolean()) {
            Fail(def.pointer, "forever", "must be true or false");
        }
        // Exactly one of the two must hold. Neither (false, false) and both (true, true) are equal
        // and refused; "forever": false alone counts as neither, while "count": 3 with "forever":
        // false passes.
        if (hasCount == forever) {
            Fail(def.pointer, "count",
                 "a repeater needs either \"count\" (a whole number of at least 1) or "
                 "\"forever\": true");
        }
        def.forever = forever;
        if (hasCount) {
            const Json& c = node["count"];
            // The range is checked in 64 bits before the value is narrowed to int below, so
            // 2147483648 is refused instead of wrapping. A literal such as 3.0 is a floating-point
            // number in JSON and is refused too.
            if (!c.is_number_integer() || c.get<int64_t>() < 1 || c.get<int64_t>() > INT32_MAX) {
                Fail(def.pointer, "count", "must be a whole number of at least 1");
            }
            def.count = c.get<int>();
        }
    }
};

}  // namespace

// Registers the parser under the same constant that Parse compares "kind" with, so the two cannot
// drift apart.
RG_REGISTER_RESOURCE_KIND(BehaviorTreeAsset, kTreeKind, &ParseTreeResource);

std::shared_ptr<const BehaviorTreeAsset> BehaviorTreeAsset::Parse(const JsonDocument& doc) {
    return Parse(doc.root(), doc.file(), &doc);
}

std::shared_ptr<const BehaviorTreeAsset> BehaviorTreeAsset::Parse(const nlohmann::json& json,
                                                                  std::string source) {
    return Parse(json, std::move(source), nullptr);
}

std::shared_ptr<const BehaviorTreeAsset> BehaviorTreeAsset::Parse(const nlohmann::json& json,
                                                                  std::string source,
                                                                  const JsonDocument* doc) {
    auto asset = std::make_shared<BehaviorTreeAsset>();
    asset->source_ = std::move(source);
    // Built after source_ is set and bound to the asset's copy, because the source argument has
    // been moved from.
    Parser parser{asset->source_, doc};
    if (!json.is_object() || !json.contains("root")) {
        parser.Fail("", "root", "a tree file is an object with a \"root\" node");
    }
    parser.OnlyKeys(json, "", {"kind", "root", "name"});
    // "kind" may be left out, but when present it must match. "name" is accepted by the key list
    // above and not stored.
    if (json.contains("kind") && json["kind"] != kTreeKind) {
        parser.Fail("/kind", "kind",
                    std::string("a tree file has \"kind\": \"") + kTreeKind + "\"");
    }
    asset->root_ = parser.Node(json["root"], "/root");
    return asset;
}

}  // namespace rg
