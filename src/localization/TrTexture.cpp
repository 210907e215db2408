/*
 * Hands the RawImageView the texture of the first entry that matches the current language code, or
 * the default when none does.
 */
#include "localization/TrTexture.h"

#include "localization/Translation.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/RawImageView.h"

namespace nuko {

void TrTexture::TranslationEntry::describe(RecordBuilder<TranslationEntry>& b) {
  b.field("languageId", &TranslationEntry::languageId);
  b.field("texture", &TranslationEntry::texture);
}

void TrTexture::describe(ClassBuilder<TrTexture>& b) {
  b.kind("TrTexture");
  b.needs<RawImageView>();
  b.field("defaultTexture", &TrTexture::defaultTexture);
  b.field("Textures", &TrTexture::Textures);
  b.method<&TrTexture::ResetTexture>("ResetTexture");
}

void TrTexture::ResetTexture() {
  RawImageView* view = node().getComponent<RawImageView>();
  if (!view) return;
  // Read before the search; this call may itself choose the language from the device and store it.
  const std::string code = Translation::GetInstance().getSystemLanguage();
  for (const TranslationEntry& e : Textures) {
    if (e.languageId == code) {
      // An entry without a texture still counts as a match and does not fall back to the default.
      view->setTexture(e.texture);
      return;
    }
  }
  view->setTexture(defaultTexture);
}

}  // namespace nuko
