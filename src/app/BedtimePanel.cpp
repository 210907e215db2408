/*
 * Lets parents change settings held by the shared Bedtime instance. The panel keeps no copy of
 * them: each button writes to that instance, saves it, and refresh then rewrites both labels from
 * it. The credits are a child node that showCredits swaps with the panel's other children.
 */
#include "app/BedtimePanel.h"

#include "app/Bedtime.h"
#include "localization/Translation.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

void BedtimePanel::describe(ClassBuilder<BedtimePanel>& b) {
  b.kind("BedtimePanel");
  // Both labels are required because refresh dereferences them untested. Credits may be missing,
  // so each use of it tests it first.
  b.field("LimitLabel", &BedtimePanel::LimitLabel).required();
  b.field("ReadAlongLabel", &BedtimePanel::ReadAlongLabel).required();
  b.field("Credits", &BedtimePanel::Credits);
  b.method<&BedtimePanel::Open>("Open");
  b.method<&BedtimePanel::Close>("Close");
  b.method<&BedtimePanel::NextLimit>("NextLimit");
  b.method<&BedtimePanel::ToggleReadAlong>("ToggleReadAlong");
  b.method<&BedtimePanel::OpenCredits>("OpenCredits");
  b.method<&BedtimePanel::CloseCredits>("CloseCredits");
}

void BedtimePanel::Open() {
  node().setActive(true);
  // Fills the labels at each opening, so they match the stored settings before a button is
  // pressed.
  refresh();
  runtime().trace().emit("bedtime", {{"phase", "settings"}, {"open", true}});
}

void BedtimePanel::Close() {
  // Opened again, it shows its settings first.
  if (Credits && Credits->activeSelf()) showCredits(false);
  node().setActive(false);
  runtime().trace().emit("bedtime", {{"phase", "settings"}, {"open", false}});
}

void BedtimePanel::onFrame() {
  auto& input = runtime().system<InputSystem>();
  if (!input.backKeyPressed()) return;
  input.takeBackKey();
  if (Credits && Credits->activeSelf()) {
    CloseCredits();
  } else {
    Close();
  }
}

void BedtimePanel::showCredits(bool open) {
  if (!Credits) return;
  // A page of the panel in place of its settings, not over them: what they
  // show and take is gone while the credits are read.
  for (const auto& child : node().children()) {
    // Closing the credits activates each other child, whatever its state was before; a child meant
    // to stay hidden cannot rely on its own flag here.
    if (child.get() != Credits.get()) child->setActive(!open);
  }
  Credits->setActive(open);
  runtime().trace().emit("bedtime", {{"phase", "credits"}, {"open", open}});
}

void BedtimePanel::OpenCredits() {
  showCredits(true);
}

void BedtimePanel::CloseCredits() {
  showCredits(false);
}

void BedtimePanel::NextLimit() {
  Bedtime& bedtime = Bedtime::GetInstance();
  // Wraps at the end: from the last choice, kChoiceCount - 1, the sum equals kChoiceCount and the
  // remainder is 0.
  bedtime.setChoice((bedtime.choice() + 1) % Bedtime::kChoiceCount);
  bedtime.save();
  refresh();
}

void BedtimePanel::ToggleReadAlong() {
  Bedtime& bedtime = Bedtime::GetInstance();
  bedtime.settings.readAlong = !bedtime.settings.readAlong;
  bedtime.save();
  refresh();
}

void BedtimePanel::refresh() {
  Bedtime& bedtime = Bedtime::GetInstance();
  Translation& tr = Translation::GetInstance();
  tr.getString(*LimitLabel, Bedtime::choiceTextId(bedtime.choice()));
  tr.getString(*ReadAlongLabel,
               bedtime.settings.readAlong ? "ui_read_along_on" : "ui_read_along_off");
}

}  // namespace nuko
