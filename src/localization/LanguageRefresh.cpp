#include <vector>

#include "localization/TrImage.h"
#include "localization/TrString.h"
#include "localization/TrText.h"
#include "localization/TrTexture.h"
#include "localization/Translation.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

namespace {

// The walk behind Translation::resetLanguage: the nodes active at the moment
// of the call, depth-first with the root first; on each node its texts, then
// its pictures, then its string lines.
void refreshLocalized(Translation& /*translation*/, SceneNode& root) {
  // Collected first, so that a refresh that switches nodes on or off does
  // not change which nodes this walk reaches.
  std::vector<Ref<SceneNode>> nodes;
  root.walk([&](SceneNode& n) {
    nodes.emplace_back(n);
    return true;
  });
  for (const Ref<SceneNode>& ref : nodes) {
    SceneNode* n = ref.get();
    if (!n) continue;
    for (TrText* t : n->getComponents<TrText>()) t->resetTranslate();
    for (TrImage* i : n->getComponents<TrImage>()) i->ResetImage();
    for (TrTexture* i : n->getComponents<TrTexture>()) i->ResetTexture();
    for (TrString* s : n->getComponents<TrString>()) s->resetTranslate();
  }
}

}  // namespace

const bool kLanguageRefreshInstalled = Translation::setRefreshWalk(&refreshLocalized);

}  // namespace nuko
