/*
 * Reads authored animation graphs, puts their timed lists in order and answers lookups by state
 * name. loadAsset hands out a graph only after check has found no problem in it, so the controller
 * can follow transitions by index without testing each target again. The describe functions give
 * the field names that the authored data uses.
 */
#include "platform/animation/AnimationGraph.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/scene/FieldCodec.h"

namespace nuko {


// The numbers must follow the order of the enumerators in AnimationCondition, since they stand for
// their values. The array is static because the returned span only points into it.
std::span<const EnumEntry> enumEntries(AnimationCondition) {
  static constexpr std::array<EnumEntry, 4> kEntries{
      {{"Greater", 0}, {"Less", 1}, {"Equals", 2}, {"NotEqual", 3}}};
  return kEntries;
}

// Equals and NotEqual compare exactly, with no tolerance, so they suit values that are set
// outright rather than computed. A NaN parameter meets NotEqual alone.
bool AnimationTransition::holds(float v) const {
  switch (condition) {
    case AnimationCondition::Greater:
      return v > threshold;
    case AnimationCondition::Less:
      return v < threshold;
    case AnimationCondition::Equals:
      return v == threshold;
    case AnimationCondition::NotEqual:
      return v != threshold;
  }
  return false;
}

void AnimationTransition::describe(RecordBuilder<AnimationTransition>& b) {
  b.field("to", &AnimationTransition::to);
  b.field("atEnd", &AnimationTransition::atEnd);
  b.field("parameter", &AnimationTransition::parameter);
  b.field("condition", &AnimationTransition::condition);
  b.field("threshold", &AnimationTransition::threshold);
}

void SpriteKey::describe(RecordBuilder<SpriteKey>& b) {
  b.field("time", &SpriteKey::time);
  b.field("sprite", &SpriteKey::sprite);
}

void AnimationState::describe(RecordBuilder<AnimationState>& b) {
  b.field("name", &AnimationState::name);
  b.field("length", &AnimationState::length);
  b.field("loop", &AnimationState::loop);
  b.field("cues", &AnimationState::cues);
  b.field("transitions", &AnimationState::transitions);
  b.field("hooks", &AnimationState::hooks);
  b.field("sprites", &AnimationState::sprites);
}

void AnimationParameter::describe(RecordBuilder<AnimationParameter>& b) {
  b.field("name", &AnimationParameter::name);
  b.field("value", &AnimationParameter::value);
}

void AnimationGraph::describe(ClassBuilder<AnimationGraph>& b) {
  b.kind("AnimationGraph");
  b.field("states", &AnimationGraph::states);
  b.field("parameters", &AnimationGraph::parameters);
  b.field("defaultState", &AnimationGraph::defaultState);
}

void AnimationGraph::onFieldsLoaded() {
  // deliverCues walks cues in order.
  for (AnimationState& s : states) {
    std::stable_sort(s.cues.begin(), s.cues.end(),
                     [](const AnimationCue& a, const AnimationCue& b) { return a.time < b.time; });
    // sampleSprite takes the last key at or before the time.
    std::stable_sort(s.sprites.begin(), s.sprites.end(),
                     [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
  }
}

// The pointer leads into the states vector, so it holds only as long as the graph lives and that
// vector isn't changed.
const AnimationState* AnimationGraph::find(Name state) const {
  int i = indexOf(state);
  return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

// The index also fits the controller's own list of states, which it builds in this same order. -1
// means that no state has the name.
int AnimationGraph::indexOf(Name state) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == state) return static_cast<int>(i);
  }
  return -1;
}

// Gives -1 for a graph without states, and callers must test for that before entering a state.
int AnimationGraph::defaultIndex() const {
  if (states.empty()) return -1;
  return defaultState.str().empty() ? 0 : indexOf(defaultState);
}

// Stops at the first problem and returns it behind its path in the data, such as
// "/states/2/length: ...".
std::string AnimationGraph::check() const {
  std::set<std::string> names;
  std::set<std::string> params;
  for (const auto& p : parameters) params.insert(p.name);
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimationState& s = states[i];
    std::string where = "/states/" + std::to_string(i);
    if (s.name.str().empty()) return where + ": a state needs a name";
    if (!names.insert(s.name.str()).second) {
      return where + ": a second state named \"" + s.name.str() + "\"";
    }
    // Written as a negated comparison so that NaN is refused too; s.length < 0 would let it
    // through. The key times below are tested in the same way.
    if (!(s.length >= 0)) return where + "/length: a length is 0 or more seconds";
    for (size_t k = 0; k < s.sprites.size(); ++k) {
      std::string at = where + "/sprites/" + std::to_string(k);
      if (!(s.sprites[k].time >= 0)) return at + "/time: a key's time is 0 or more seconds";
      if (!s.sprites[k].sprite) return at + "/sprite: a key needs a sprite";
    }
    for (size_t t = 0; t < s.transitions.size(); ++t) {
      const AnimationTransition& tr = s.transitions[t];
      std::string at = where + "/transitions/" + std::to_string(t);
      // The search covers the whole list, so a transition may lead to a state that is authored
      // further down, or back to its own.
      if (indexOf(tr.to) < 0) return at + "/to: no state named \"" + tr.to.str() + "\"";
      if (!tr.atEnd && tr.parameter.empty()) {
        return at + ": a transition waits for the state's end, a parameter, or both";
      }
      if (!tr.parameter.empty() && !params.count(tr.parameter)) {
        return at + "/parameter: no parameter named \"" + tr.parameter + "\"";
      }
    }
  }
  if (!defaultState.str().empty() && indexOf(defaultState) < 0) {
    return "/defaultState: no state named \"" + defaultState.str() + "\"";
  }
  return {};
}

std::shared_ptr<AnimationGraph> AnimationGraph::loadAsset(ResourceStore& store,
                                                          const std::string& name,
                                                          std::string& error) {
  auto data = store.loadData(name, classInfoOf<AnimationGraph>(), error);
  if (!data) return nullptr;
  auto graph = std::static_pointer_cast<AnimationGraph>(data);
  if (std::string problem = graph->check(); !problem.empty()) {
    // The file name goes in front of the path from check, with ".json" added only if the name
    // lacks it: "animations/door" gives "animations/door.json: /states/0: a state needs a name".
    error = (name.ends_with(".json") ? name : name + ".json") + ": " + problem;
    return nullptr;
  }
  return graph;
}

}  // namespace nuko
