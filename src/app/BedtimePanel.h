#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLabel.h"

namespace nuko {

// The parents' bedtime settings, opened by a right answer at the parental
// gate: the limit of the evening (no limit, 1 to 3 stories, 10 to 30
// minutes) and read-along on or off. Each change is saved at once to the
// bedtime file. The credits open in it, from a button of its own.
class BedtimePanel : public ComponentOf<BedtimePanel> {
 public:
  Ref<TextLabel> LimitLabel;
  Ref<TextLabel> ReadAlongLabel;
  // The credits, a node of the panel shown in place of the rest of it;
  // optional.
  Ref<SceneNode> Credits;

  static void describe(ClassBuilder<BedtimePanel>& b);

  void Open();
  void Close();
  // The next limit, after the last the first again.
  void NextLimit();
  void ToggleReadAlong();
  void OpenCredits();
  void CloseCredits();

  // The back key closes the credits when they are open, else the panel: one
  // layer at a time.
  void onFrame() override;

 private:
  void refresh();
  void showCredits(bool open);
};

}  // namespace nuko
