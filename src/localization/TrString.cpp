/*
 * Fills a label with one line from a list of string ids. Both selectors store the index and then
 * run the same fill, which reads nothing but that stored index, so resetTranslate repeats the
 * current line without choosing again.
 */
#include "localization/TrString.h"

#include "localization/LocalizedText.h"
#include "localization/Translation.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {


void TrString::TrStringElement::describe(RecordBuilder<TrStringElement>& b) {
  b.field("OriginalText", &TrStringElement::OriginalText);
  b.field("stringId", &TrStringElement::stringId).readOnly();
}

void TrString::describe(ClassBuilder<TrString>& b) {
  b.kind("TrString");
  b.field("TextToWrite", &TrString::TextToWrite);
  b.field("CurrentIndex", &TrString::CurrentIndex);
  b.field("FillOnStart", &TrString::FillOnStart);
  b.field("FillRandom", &TrString::FillRandom);
  b.field("groupId", &TrString::groupId).readOnly().header("Translation");
  b.field("strings", &TrString::strings);
  b.method<&TrString::UseIndex>("UseIndex");
  b.method<&TrString::UseRandom>("UseRandom");
  b.method<&TrString::resetTranslate>("resetTranslate");
}

void TrString::onFirstFrame() {
  if (!FillOnStart) return;
  if (FillRandom) {
    UseRandom();
  } else {
    // With CurrentIndex still at -1 this returns at once and the label keeps its text.
    UseIndex(CurrentIndex);
  }
}

void TrString::UseIndex(int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= strings.size()) return;
  // Stored before the fill, so the choice holds even when there is no label to write to.
  CurrentIndex = i;
  initTranslate();
}

void TrString::UseRandom() {
  // An empty range gives its low end: index 0, which then fills nothing.
  CurrentIndex = runtime().random().range(0, static_cast<int32_t>(strings.size()));
  initTranslate();
}

void TrString::initTranslate() {
  TextLabel* label = TextToWrite.get();
  if (!label) return;
  // Checked again because resetTranslate comes here without passing UseIndex: the index may still
  // be -1, or 0 after UseRandom on an empty list.
  if (CurrentIndex < 0 || static_cast<size_t>(CurrentIndex) >= strings.size()) return;
  Translation::GetInstance().getString(
      *label, toLowerId(strings[static_cast<size_t>(CurrentIndex)].stringId));
}

}  // namespace nuko
