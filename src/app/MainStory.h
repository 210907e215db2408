#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/SceneLoader.h"

namespace nuko {

// Starts a story from the main screen and changes the language. It sits on a
// node above every localized component of the screen, so that a language
// change refreshes them all.
class MainStory : public ComponentOf<MainStory> {
 public:
  // The build index of the loading screen.
  static constexpr int kLoadingSceneIndex = 5;

  static void describe(ClassBuilder<MainStory>& b);

  // Remembers the story for the loading screen and opens it; nothing waits
  // for the load here. Once a load is under way, further calls do nothing.
  void LoadStory(int _story_idx);
  // The language button's handler: `langIndex` is its picture position.
  void languageChanged(int langIndex);

 private:
  std::shared_ptr<SceneLoadOperation> load_;
};

}  // namespace nuko
