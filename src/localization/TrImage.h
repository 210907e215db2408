#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Sprite.h"

namespace nuko {

// Shows a per-language picture in the ImageView of its own node, with a
// default for languages without an entry.
class TrImage : public ComponentOf<TrImage> {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;

  struct TranslationEntry {
    std::string languageId;
    SpriteRef image;  // may be none: the view is then cleared
    static void describe(RecordBuilder<TranslationEntry>& b);
  };

  SpriteRef defaultImage;
  std::vector<TranslationEntry> Images;

  static void describe(ClassBuilder<TrImage>& b);

  void onFirstFrame() override { ResetImage(); }
  // Sets the picture for the language in use.
  void ResetImage();
  // Authoring: one entry (with the default picture) per language of the
  // translation table that has none yet.
  void onAuthoringReset() override;
};

}  // namespace nuko
