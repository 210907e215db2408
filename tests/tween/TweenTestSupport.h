#pragma once

// What the tween component tests share: a world at 25 frames a second
// (0.04 s a frame) with the real tweening engine, and a journal of events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/SceneEvent.h"
#include "platform/tween/TweenEngine.h"
#include "support/World.h"

namespace nuko::test {

class TweenComponentTest : public WorldTest {
 protected:
  TweenComponentTest() { start().clock().setTargetFrameRate(25); }

  // Writes `tag` into the journal each time the event is raised.
  void note(SceneEvent<>& event, std::string tag) {
    event.addListener([this, tag = std::move(tag)] { journal.push_back(tag); });
  }
  size_t count(const std::string& tag) const {
    size_t n = 0;
    for (const auto& t : journal) n += t == tag;
    return n;
  }
  TweenEngine& engine() { return rt->system<TweenEngine>(); }
  // Runs `frames` frames, handing the frame number to `sample` after each.
  template <class F>
  void runFrames(int frames, F sample) {
    for (int i = 0; i < frames; ++i) {
      rt->runFrame();
      sample(i);
    }
  }

  std::vector<std::string> journal;
};

}  // namespace nuko::test
