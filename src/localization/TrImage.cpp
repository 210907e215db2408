/*
 * Picks the sprite whose entry matches the current language code and hands it to the node's
 * ImageView. Entries are tried in order, so of two with the same code the first is used. The
 * authoring reset extends that same list from the translation table, using the table's own codes.
 */
#include "localization/TrImage.h"

#include "localization/Translation.h"
#include "localization/TranslationData.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ImageView.h"

namespace nuko {


void TrImage::TranslationEntry::describe(RecordBuilder<TranslationEntry>& b) {
  b.field("languageId", &TranslationEntry::languageId);
  b.field("image", &TranslationEntry::image);
}

void TrImage::describe(ClassBuilder<TrImage>& b) {
  b.kind("TrImage");
  b.needs<ImageView>();
  b.field("defaultImage", &TrImage::defaultImage);
  b.field("Images", &TrImage::Images);
  b.method<&TrImage::ResetImage>("ResetImage");
}

void TrImage::ResetImage() {
  ImageView* view = node().getComponent<ImageView>();
  if (!view) return;
  for (const TranslationEntry& e : Images) {
    // Asked afresh for every entry: the code is never cached.
    if (e.languageId == Translation::GetInstance().getSystemLanguage()) {
      // A match ends the search even when its image is null, so the default is not used for it.
      view->setSprite(e.image);
      return;
    }
  }
  view->setSprite(defaultImage);
}

void TrImage::onAuthoringReset() {
  Runtime& rt = Runtime::current();
  std::string error;
  auto table = rt.resources().loadResource<TranslationData>("languages", error);
  if (!table) {
    rt.log().info("TrImage: Try create without TranslationData");
    return;
  }
  if (!table->Languages) return;
  for (const TranslationData::Language& language : *table->Languages) {
    // Entries added by this loop are seen by its later rounds, so a code that occurs twice in the
    // table gets one entry. Existing entries keep their pictures.
    bool present = false;
    for (const TranslationEntry& e : Images)
      present = present || e.languageId == language.languageId;
    if (!present) Images.push_back({language.languageId, defaultImage});
  }
}

}  // namespace nuko
