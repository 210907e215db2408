/*
 * Keeps the list of registered controllers and passes each active one the scaled or unscaled frame
 * time, as it asks.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/AnimationController.h"
#include "platform/scene/Runtime.h"

namespace nuko {

AnimationSystem::AnimationSystem(Runtime&) {}

// Adding a controller twice leaves one entry, so it isn't advanced twice in a frame.
void AnimationSystem::add(AnimationController& controller) {
  Ref<AnimationController> ref(&controller);
  if (std::find(controllers_.begin(), controllers_.end(), ref) == controllers_.end()) {
    controllers_.push_back(ref);
  }
}

void AnimationSystem::remove(AnimationController& controller) {
  Ref<AnimationController> ref(&controller);
  std::erase(controllers_, ref);
}

void AnimationSystem::update(Runtime& runtime) {
  // Cues may activate or deactivate controllers: walk a copy.
  running_ = controllers_;
  for (const Ref<AnimationController>& ref : running_) {
    AnimationController* c = ref.get();
    // The copy may still list a controller that an earlier one destroyed or disabled during this
    // walk.
    if (!c || !c->isActiveAndEnabled()) continue;
    c->advance(c->UnscaledTime ? runtime.clock().unscaledDeltaTime() : runtime.clock().deltaTime());
  }
  std::erase_if(controllers_, [](const Ref<AnimationController>& r) { return !r; });
}

}  // namespace nuko
