/*
 * Hands the runtime two lists: callbacks that clear class-wide state, and the component types it
 * can work with. The callbacks go in first and run later, when a process reset happens, so that
 * one runtime's leftovers do not reach the next. The types are passed as template arguments only,
 * and no component is created here. Some classes stand in both lists, since they are components
 * and also keep static state.
 */
#include "app/AppTypes.h"

#include "app/Bedtime.h"
#include "app/BedtimeNight.h"
#include "app/BedtimePanel.h"
#include "app/CycleButton.h"
#include "app/DontRemove.h"
#include "app/ImageLerp.h"
#include "app/Intro.h"
#include "app/Loading.h"
#include "app/MainNukoIdle.h"
#include "app/MainStory.h"
#include "app/MainUI.h"
#include "app/NukoInGameControl.h"
#include "app/SGamePackageSave.h"
#include "app/SPermanetVariables.h"
#include "audio/IfVoiceOn.h"
#include "audio/InterfaceSounds.h"
#include "audio/SSoundManager.h"
#include "audio/SceneMusic.h"
#include "audio/SoundStateMachine.h"
#include "audio/SoundsData.h"
#include "audio/TrSoundStateMachine.h"
#include "audio/TrSoundsData.h"
#include "audio/UISound.h"
#include "audio/UITrSound.h"
#include "audio/WordTimings.h"
#include "localization/TrImage.h"
#include "localization/TrString.h"
#include "localization/TrText.h"
#include "localization/TrTexture.h"
#include "localization/Translation.h"
#include "localization/TranslationData.h"
#include "platform/core/ProcessReset.h"
#include "platform/scene/Reflection.h"
#include "services/AnimatedTextureOffset.h"
#include "services/CheckParental.h"
#include "services/Credit.h"
#include "services/PacketImage.h"
#include "services/SDragComponent.h"
#include "services/SInvokeManager.h"
#include "services/SNativeMethods.h"
#include "services/STrigger.h"
#include "services/SUtils.h"
#include "services/TestCompression.h"
#include "services/TexturePackerFrame.h"
#include "services/anchors.h"
#include "story/ClickedQuad.h"
#include "story/FiestaStory.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"
#include "story/PiratesCircleMark.h"
#include "story/SelectionClickedQuad.h"
#include "story/StoryTelling.h"
#include "tween/EasePresetDemo.h"
#include "tween/PositionAxisTween.h"
#include "tween/RotationAxisTween.h"
#include "tween/ScaleAxisTween.h"
#include "tween/UIAlphaTween.h"
#include "tween/UIColorTween.h"
#include "tween/UINumberTween.h"
#include "tween/UIPositionTween.h"
#include "tween/UIRotationTween.h"
#include "tween/UIScaleTween.h"
#include "tween/UIShakeTween.h"
#include "tween/UISliderTween.h"
#include "tween/UISpriteTween.h"
#include "tween/UITransformToObjectTween.h"

namespace nuko {

// There is no guard against a second call in here, so repeating it relies on registerProcessReset
// and registerKind to cope with repeats. A new component needs its header included above and a
// line in one of the groups below; if it also keeps static state, it needs a reset as well.
void registerAppTypes() {
  // Class-wide state: service instances and class-wide fields.
  registerProcessReset(&SUtils::resetProcessState);
  registerProcessReset(&SInvokeManager::resetProcessState);
  registerProcessReset(&SNativeMethods::resetProcessState);
  registerProcessReset(&Translation::resetProcessState);
  registerProcessReset(&SSoundManager::resetProcessState);
  registerProcessReset(&InterfaceSounds::resetProcessState);
  // Bedtime is state without a component: it gets a reset here but no registerKind below. The
  // component that acts on it, BedtimeNight, is registered with the screens.
  registerProcessReset(&Bedtime::resetProcessState);
  registerProcessReset(&SGamePackageSave::resetProcessState);
  registerProcessReset(&Loading::resetProcessState);
  // A plain static flag with no reset function of its own, so a lambda puts it back to false.
  registerProcessReset([] { SPermanetVariables::HasWelcomedInSession = false; });
  // Whatever was added to this static member would otherwise outlive the runtime in which it was
  // added.
  registerProcessReset([] { MovieCameraAnimation::OnCurrentFrameChange.clear(); });

  // Device services.
  registerKind<AnimatedTextureOffset>();
  registerKind<CheckParental>();
  registerKind<Credit>();
  registerKind<PacketImage>();
  registerKind<SDragComponent>();
  registerKind<SInvokeManager>();
  registerKind<SNativeMethods>();
  registerKind<STrigger>();
  registerKind<SUtils>();
  registerKind<TestCompression>();
  registerKind<TexturePackerFrame>();
  // Names within a group stand in byte order, capitals before small letters, which puts this one
  // last.
  registerKind<anchors>();

  // Texts and pictures in the chosen language.
  registerKind<TrImage>();
  registerKind<TrString>();
  registerKind<TrText>();
  registerKind<TrTexture>();
  // Only the data type is a component kind; Translation itself appears just among the resets.
  registerKind<TranslationData>();

  // Sounds and voices.
  registerKind<IfVoiceOn>();
  registerKind<InterfaceSounds>();
  // Both a kind and a shared instance: other code reaches it through GetInstance, as BedtimeNight
  // does to fade the sound, hence its reset above.
  registerKind<SSoundManager>();
  registerKind<SceneMusic>();
  registerKind<SoundStateMachine>();
  registerKind<SoundsData>();
  registerKind<TrSoundStateMachine>();
  registerKind<TrSoundsData>();
  registerKind<UISound>();
  registerKind<UITrSound>();
  registerKind<WordTimings>();

  // Tween components.
  registerKind<EasePresetDemo>();
  registerKind<PositionAxisTween>();
  registerKind<RotationAxisTween>();
  registerKind<ScaleAxisTween>();
  registerKind<UIAlphaTween>();
  registerKind<UIColorTween>();
  registerKind<UINumberTween>();
  registerKind<UIPositionTween>();
  registerKind<UIRotationTween>();
  registerKind<UIScaleTween>();
  registerKind<UIShakeTween>();
  registerKind<UISliderTween>();
  registerKind<UISpriteTween>();
  registerKind<UITransformToObjectTween>();

  // Stories.
  registerKind<ClickedQuad>();
  registerKind<FiestaStory>();
  registerKind<FrameDefinition>();
  // The kind covers the instances; the static OnCurrentFrameChange they share is cleared by the
  // reset above.
  registerKind<MovieCameraAnimation>();
  registerKind<PiratesCircleMark>();
  registerKind<SelectionClickedQuad>();
  registerKind<StoryTelling>();

  // The app's screens.
  registerKind<BedtimeNight>();
  // A kind's name and fields come from the class's static describe, as in BedtimeNight, so nothing
  // about them is repeated here.
  registerKind<BedtimePanel>();
  registerKind<CycleButton>();
  registerKind<DontRemove>();
  registerKind<ImageLerp>();
  registerKind<Intro>();
  registerKind<Loading>();
  registerKind<MainNukoIdle>();
  registerKind<MainStory>();
  registerKind<MainUI>();
  registerKind<NukoInGameControl>();
}

}  // namespace nuko
