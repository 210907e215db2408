#include "localization/TrText.h"

#include "localization/LocalizedText.h"
#include "localization/Translation.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/TextLabel.h"

namespace nuko {


void TrText::describe(ClassBuilder<TrText>& b) {
  b.kind("TrText");
  b.needs<TextLabel>();
  b.field("groupId", &TrText::groupId).readOnly();
  b.field("stringId", &TrText::stringId).readOnly();
  b.method<&TrText::resetTranslate>("resetTranslate");
}

void TrText::initTranslate() {
  // Scenes add the label with the component; code that forgets it gets nothing.
  TextLabel* label = node().getComponent<TextLabel>();
  if (!label) return;
  Translation::GetInstance().getString(*label, toLowerId(stringId));
}

}  // namespace nuko
