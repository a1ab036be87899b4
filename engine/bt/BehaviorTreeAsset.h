#pragma once
// A behaviour tree as content describes it: a root node of composites (sequence, selector,
// parallel), decorators (repeater, inverter), waits and tasks. The asset is checked when it is
// parsed: an unknown node or task type, an unknown field or a value of the wrong kind is a
// content error naming the file and the JSON position. TreeInstance builds runnable trees from it.
//
//   { "root": { "type": "Sequence", "children": [
//       { "task": "PlayAnim", "fields": { "animName": "Run", "timer": 2 } },
//       { "type": "Wait", "seconds": 0.5 } ] } }
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/JsonDocument.h"

namespace rg {

class TaskTypeInfo;

/// How a parallel node decides its result.
enum class ParallelPolicy {
    All,  ///< Success when every child succeeded; Failure as soon as one fails.
    Any,  ///< Success as soon as one child succeeds; Failure when every child failed.
};

/// One node of a tree asset.
struct BehaviorNodeDef {
    enum class Kind { Sequence, Selector, Parallel, Repeater, Inverter, Wait, Task };

    Kind kind = Kind::Sequence;
    /// Children of a composite, or the one child of a decorator.
    std::vector<BehaviorNodeDef> children;
    /// Parallel: how the children's results combine.
    ParallelPolicy policy = ParallelPolicy::All;
    /// Repeater: runs of the child before it succeeds (ignored when `forever`).
    int count = 1;
    /// Repeater: run the child again and again, never finishing.
    bool forever = false;
    /// Wait: seconds of scaled time.
    double seconds = 0;
    /// Task: the registered type and the field values the asset sets.
    const TaskTypeInfo* task = nullptr;
    nlohmann::json fields = nlohmann::json::object();
    /// JSON pointer of this node in its file, for messages.
    std::string pointer;
};

/// A parsed, checked tree asset.
class BehaviorTreeAsset {
  public:
    /// Parse a tree file; a content fault throws a ContentError naming the file, the line and
    /// column and the field.
    static std::shared_ptr<const BehaviorTreeAsset> Parse(const JsonDocument& doc);
    /// Parse a tree from JSON without positions; `source` names it in errors, which carry the
    /// JSON pointer of the fault instead of a line.
    static std::shared_ptr<const BehaviorTreeAsset> Parse(const nlohmann::json& json,
                                                          std::string source);

    /// Return the file this tree came from.
    const std::string& source() const { return source_; }
    /// Return the root node.
    const BehaviorNodeDef& root() const { return root_; }

  private:
    static std::shared_ptr<const BehaviorTreeAsset> Parse(const nlohmann::json& json,
                                                          std::string source,
                                                          const JsonDocument* doc);

    std::string source_;
    BehaviorNodeDef root_;
};

}  // namespace rg
