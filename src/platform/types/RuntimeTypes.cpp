/*
 * Fills the runtime's type registry and process resets in one straight pass. Two reset callbacks
 * go in first, each putting a test switch back to unset; after them comes one registerKind call
 * per component class, grouped by folder: ui, input, render, animation, media. The function itself
 * keeps no state and returns nothing, so what it does lives on in the registries it calls.
 */
#include "platform/types/RuntimeTypes.h"

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationGraph.h"
#include "platform/animation/AnimationStateHooks.h"
#include "platform/core/LocalTicks.h"
#include "platform/core/ProcessReset.h"
#include "platform/input/Collider.h"
#include "platform/input/PointerEventRelay.h"
#include "platform/io/Files.h"
#include "platform/media/AudioChannel.h"
#include "platform/media/VideoPlayback.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RawImageView.h"
#include "platform/ui/SliderControl.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/ToggleControl.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiMask.h"
#include "platform/ui/UiRect.h"

namespace nuko {

void registerRuntimeTypes() {
  // Test switches a test may leave set.
  registerProcessReset([] { LocalTicks::setFixed(std::nullopt); });
  // Clearing is done with nullopt, not with 0, since 0 would itself be a byte count.
  registerProcessReset([] { files::failWritesAfterBytesForTesting(std::nullopt); });

  // In folder order, as src/platform/README.md lists them.
  registerKind<UiRect>();
  registerKind<UiCanvas>();
  registerKind<UiMask>();
  // UiGraphic is the base class of ImageView, RawImageView and TextLabel, which follow it here.
  registerKind<UiGraphic>();
  registerKind<ImageView>();
  registerKind<RawImageView>();
  registerKind<TextLabel>();
  registerKind<ButtonControl>();
  registerKind<ToggleControl>();
  registerKind<SliderControl>();
  registerKind<GroupAlpha>();

  registerKind<Collider>();
  registerKind<PointerEventRelay>();

  registerKind<SurfaceRenderer>();

  registerKind<AnimationController>();
  registerKind<AnimationGraph>();
  registerKind<AnimationStateHooks>();

  registerKind<AudioChannel>();
  registerKind<VideoPlayback>();
}

}  // namespace nuko
