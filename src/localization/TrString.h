#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLabel.h"

namespace nuko {

// Shows one of several string ids in a TextLabel (anywhere in the scene),
// chosen by index or at random. Subtitles use it. The chosen index is kept,
// so a language change shows the same line in the new language.
class TrString : public ComponentOf<TrString> {
 public:
  struct TrStringElement {
    std::string OriginalText;  // the line as written; authoring only
    std::string stringId;
    static void describe(RecordBuilder<TrStringElement>& b);
  };

  Ref<TextLabel> TextToWrite;
  int32_t CurrentIndex = -1;  // -1: no line chosen yet
  bool FillOnStart = false;
  bool FillRandom = false;
  std::string groupId;  // authoring only
  std::vector<TrStringElement> strings;

  static void describe(ClassBuilder<TrString>& b);

  void onFirstFrame() override;

  // Selects line `i` and fills; an index outside the list changes nothing.
  void UseIndex(int32_t i);
  // Selects a random line and fills (0 for an empty list).
  void UseRandom();
  void resetTranslate() { initTranslate(); }

 private:
  void initTranslate();
};

}  // namespace nuko
