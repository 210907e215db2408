#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/animation/AnimationCue.h"
#include "platform/animation/AnimationStateHooks.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ResourceStore.h"
#include "platform/ui/Sprite.h"

namespace nuko {

enum class AnimationCondition { Greater, Less, Equals, NotEqual };
std::span<const EnumEntry> enumEntries(AnimationCondition);

// Leaves a state for another: at the end of its first pass ("atEnd"), when a
// float parameter meets a condition, or when both hold. The first transition
// of a state whose condition holds is taken.
struct AnimationTransition {
  Name to;
  bool atEnd = false;
  std::string parameter;
  AnimationCondition condition = AnimationCondition::Equals;
  float threshold = 0;

  bool holds(float parameterValue) const;
  static void describe(RecordBuilder<AnimationTransition>& b);
};

// One key of a state's sprite track: from `time` on (seconds in the state),
// the animated node's image shows `sprite`.
struct SpriteKey {
  float time = 0;
  std::shared_ptr<const Sprite> sprite;

  static void describe(RecordBuilder<SpriteKey>& b);
};

struct AnimationState {
  Name name;
  float length = 1;   // seconds of one pass
  bool loop = false;  // else it holds at its end
  std::vector<AnimationCue> cues;
  std::vector<AnimationTransition> transitions;
  std::vector<AnimationHookSpec> hooks;
  // Sampled after the time advances in each update; sorted by time on load.
  std::vector<SpriteKey> sprites;

  static void describe(RecordBuilder<AnimationState>& b);
};

struct AnimationParameter {
  std::string name;
  float value = 0;
  static void describe(RecordBuilder<AnimationParameter>& b);
};

// The states of an animated thing, authored as a data asset
// "animations/<name>.json" of kind "AnimationGraph" (see docs/animation.md).
class AnimationGraph : public DataAssetOf<AnimationGraph> {
 public:
  std::vector<AnimationState> states;
  std::vector<AnimationParameter> parameters;
  // The state entered on activation; the first state when empty.
  Name defaultState;

  static void describe(ClassBuilder<AnimationGraph>& b);
  void onFieldsLoaded() override;

  const AnimationState* find(Name state) const;
  int indexOf(Name state) const;
  int defaultIndex() const;

  // Loads through the data asset reader, then checks that the states fit
  // together (unique names, known targets and parameters).
  static std::shared_ptr<AnimationGraph> loadAsset(ResourceStore& store, const std::string& name,
                                                   std::string& error);
  // The same checks; empty when the graph is sound.
  std::string check() const;
};

}  // namespace nuko
