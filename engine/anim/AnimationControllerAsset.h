#pragma once
// An animation controller as content describes it: layers of named states, each state a
// keyframed clip, and the transitions between states. See docs/content.md, "Animation
// controllers", for the file format.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/content/JsonDocument.h"

namespace rg {

/// A named state of a layer: the clip it plays and how fast.
struct AnimationState {
    std::string name;
    AnimationClip clip;
    /// Playback rate (1 = the clip's own speed).
    double speed = 1;
};

/// A move from one state to another, taken during the controller's update.
struct AnimationTransition {
    /// The state it leaves; empty means any state (other than `to`).
    std::string from;
    /// The state it enters (from its start).
    std::string to;
    /// The trigger it waits for; empty when it needs none.
    std::string trigger;
    /// The normalised time of `from` it waits for, if any.
    std::optional<double> exitTime;
};

/// One layer: its states, its transitions in file order and the state it starts in. Later layers
/// set the channels they animate after earlier ones, so they win where both animate.
struct AnimationLayer {
    std::string name;
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    std::string defaultState;

    /// Return the index of the state named `name`, or -1.
    int FindState(const std::string& name) const;
};

/// A parsed, checked controller asset.
class AnimationControllerAsset {
  public:
    /// Parse a controller file; a fault throws a ContentError naming the file, line and column
    /// and the field.
    static std::shared_ptr<const AnimationControllerAsset> Parse(const JsonDocument& doc);
    /// Parse a controller from JSON without positions; errors carry the JSON pointer instead.
    static std::shared_ptr<const AnimationControllerAsset> Parse(const nlohmann::json& json,
                                                                 std::string source);

    /// Return the file this controller came from.
    const std::string& source() const { return source_; }
    /// Return the layers, bottom first.
    const std::vector<AnimationLayer>& layers() const { return layers_; }

  private:
    static std::shared_ptr<const AnimationControllerAsset> Parse(const nlohmann::json& json,
                                                                 std::string source,
                                                                 const JsonDocument* doc);

    std::string source_;
    std::vector<AnimationLayer> layers_;
};

}  // namespace rg
