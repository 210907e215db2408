#include "story/SelectionClickedQuad.h"

#include <algorithm>

#include "app/SGamePackageSave.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

namespace {
const bool kRegistered = registerKind<SelectionClickedQuad>();
}

void SelectionClickedQuad::describe(ClassBuilder<SelectionClickedQuad>& b) {
  b.kind("SelectionClickedQuad");
  b.field("pre_audio", &SelectionClickedQuad::pre_audio);
  b.field("clicked", &SelectionClickedQuad::clicked);
  b.method<&SelectionClickedQuad::MouseDown>("MouseDown");
}

void SelectionClickedQuad::onFirstFrame() {
  NarratorVoice = node().getComponent<UITrSound>();
  Subtitle = node().getComponent<TrString>();
}

void SelectionClickedQuad::MouseDown() {
  if (!NarratorVoice || !Subtitle) {
    clicked.invoke();
    return;
  }
  pre_audio.invoke();
  startRoutine(PlayAndFollow());
}

FrameRoutine SelectionClickedQuad::PlayAndFollow() {
  NarratorVoice->Stop();
  if (SGamePackageSave::GetInstance().m_VoiceActive) NarratorVoice->Play();
  Subtitle->UseIndex(0);
  // The voice just started (0 when off or not found), but at least 5 s.
  co_await waitSeconds(std::max(static_cast<double>(NarratorVoice->AudioClipLength), kMinimumWait));
  clicked.invoke();
}

}  // namespace nuko
