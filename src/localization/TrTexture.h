#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Texture.h"

namespace nuko {

// Shows a per-language picture in the RawImageView of its own node (a picture
// that scrolls, such as the credits roll, which carries words), with a
// default for languages without an entry. The view's UV rectangle is left as
// it is, so a roll goes on from where it was.
class TrTexture : public ComponentOf<TrTexture> {
 public:
  using TextureRef = std::shared_ptr<const Texture>;

  struct TranslationEntry {
    std::string languageId;
    TextureRef texture;  // may be none: the view then shows nothing
    static void describe(RecordBuilder<TranslationEntry>& b);
  };

  TextureRef defaultTexture;
  std::vector<TranslationEntry> Textures;

  static void describe(ClassBuilder<TrTexture>& b);

  // Each time it is shown, in the language in use then: a panel that was
  // closed when the language changed is not reached by the refresh.
  void onActivated() override { ResetTexture(); }
  void onFirstFrame() override { ResetTexture(); }
  // Sets the picture for the language in use.
  void ResetTexture();
};

}  // namespace nuko
