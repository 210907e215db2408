#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLabel.h"

namespace nuko {

// The parents' bedtime settings, opened by a right answer at the parental
// gate: the limit of the evening (no limit, 1 to 3 stories, 10 to 30
// minutes) and read-along on or off. Each change is saved at once to the
// bedtime file.
class BedtimePanel : public ComponentOf<BedtimePanel> {
 public:
  Ref<TextLabel> LimitLabel;
  Ref<TextLabel> ReadAlongLabel;

  static void describe(ClassBuilder<BedtimePanel>& b);

  void Open();
  void Close();
  // The next limit, after the last the first again.
  void NextLimit();
  void ToggleReadAlong();

  // The back key closes the open panel, and only that.
  void onFrame() override;

 private:
  void refresh();
};

}  // namespace nuko
