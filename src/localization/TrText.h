#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace nuko {

// Shows one fixed string id, in the language in use, in the TextLabel of its
// own node. Fills itself on its first frame and again when the language
// refresh walk asks.
class TrText : public ComponentOf<TrText> {
 public:
  std::string groupId;  // authoring only
  std::string stringId;

  static void describe(ClassBuilder<TrText>& b);

  void onFirstFrame() override { initTranslate(); }
  void resetTranslate() { initTranslate(); }

 private:
  void initTranslate();
};

}  // namespace nuko
