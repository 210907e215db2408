#include "host/children/AutoChild.h"

#include <fmt/format.h>

#include "app/Bedtime.h"
#include "app/MainNukoIdle.h"
#include "app/MainUI.h"
#include "audio/SSoundManager.h"
#include "host/session/PlayLog.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ToggleControl.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"
#include "story/SelectionClickedQuad.h"

namespace nuko {

namespace {
// The story button of the dreams panel that opens `index`: the button whose
// click is bound to LoadStory with that index.
SceneNode* storyButton(Runtime& rt, int index) {
  static const Name kLoadStory("LoadStory");
  for (ButtonControl* b : rt.findAll<ButtonControl>()) {
    for (const EventBinding& binding : b->onClick.bindings()) {
      const int32_t* arg = binding.arg.get<int32_t>();
      if (binding.method == kLoadStory && arg && *arg == index) return &b->node();
    }
  }
  return nullptr;
}
}  // namespace

void AutoChild::start(AutoChildPlan plan, PlayLog& log) {
  plan_ = std::move(plan);
  log_ = &log;
}

void AutoChild::tap(SceneNode& node, const std::string& what, double now) {
  if (log_) log_->note(now, "child  " + what);
  runtime_.system<InputSystem>().tap(node);
  nextActAt_ = now + kPause;
}

bool AutoChild::soundsPlaying() const {
  SSoundManager& sm = SSoundManager::GetInstance();
  for (int i = 0; i < SSoundManager::maxAudioChannel; ++i) {
    if (sm.effectChannel(i).isPlaying()) return true;
  }
  return false;
}

void AutoChild::update(Runtime& rt) {
  if (!log_ || failed()) return;
  const double now = rt.clock().unscaledTime();
  if (rt.activeSceneIndex() != scene_) {
    scene_ = rt.activeSceneIndex();
    frame_.reset();
    nextActAt_ = now + kPause;
    progress(now);
  }
  if (now - lastProgress_ > kStuckAfter) {
    failure_ = fmt::format("the automatic child got stuck in scene {} at {:.1f} s", scene_, now);
    return;
  }
  if (now < nextActAt_) return;
  if (scene_ == 1) {
    onMainScreen(now);
  } else if (scene_ != 0 && scene_ != 5 && scene_ >= 0) {
    inStory(now);
  } else {
    progress(now);  // launch and loading screens need nothing from the child
  }
}

void AutoChild::onMainScreen(double now) {
  MainUI* ui = runtime_.findFirst<MainUI>();
  MainNukoIdle* nuko = runtime_.findFirst<MainNukoIdle>();
  if (!ui || !nuko || !nuko->ActionBtn) return;
  ButtonControl& nukoButton = *nuko->ActionBtn;
  if (!voiceSet_ && !plan_.voice.empty()) {
    voiceSet_ = true;
    ToggleControl* voice = ui->UIVoiceBtn.get();
    if (voice && voice->isOn() != (plan_.voice == "on")) {
      tap(voice->node(), fmt::format("turns the voice {}", plan_.voice), now);
      return;
    }
  }
  if (leaving_) return;
  Bedtime& bedtime = Bedtime::GetInstance();
  if (bedtime.asleep() || bedtime.over(now)) {
    // The night falls: the child waits for it, then the app is closed.
    progress(now);
    if (bedtime.asleep()) {
      if (log_) log_->note(now, "child  is asleep too; the back key closes the app");
      runtime_.system<InputSystem>().pressBack();
      leaving_ = true;
    }
    return;
  }
  if (nextStory_ >= plan_.stories.size()) {
    // All stories played: with the panel closed and Nuko up, back ends the app.
    if (!ui->isDreaming() && !nuko->isLieDown() && nukoButton.interactable()) {
      if (log_) log_->note(now, "child  presses the back key");
      runtime_.system<InputSystem>().pressBack();
      leaving_ = true;
      progress(now);
    } else if (ui->isDreaming() && nuko->isLieDown() && nukoButton.interactable()) {
      tap(nukoButton.node(), "taps Nuko to wake him", now);
    }
    return;
  }
  if (!ui->isDreaming()) dreamsSince_ = -1;
  if (ui->isDreaming() && nuko->isLieDown()) {
    // The child listens to the panel first: it slides in, then says what to
    // do (a voice, if any, is heard out; Nuko's own sounds are short).
    if (dreamsSince_ < 0) dreamsSince_ = now;
    if (now - dreamsSince_ < kDreamsSettle ||
        (soundsPlaying() && now - dreamsSince_ < kDreamsListenAtMost))
      return;
    int index = plan_.stories[nextStory_];
    SceneNode* button = storyButton(runtime_, index);
    if (!button) {
      failure_ = fmt::format("the dreams panel has no story button for scene {}", index);
      return;
    }
    // Only once the panel shows it: what the child cannot see takes no tap.
    if (!button->activeInHierarchy() || !groupsAllowInput(*button)) return;
    ++nextStory_;
    tap(*button, fmt::format("picks the story of scene {}", index), now);
    nextActAt_ = now + 30;  // the loading screen takes over
  } else if (!nuko->isLieDown() && nukoButton.interactable()) {
    tap(nukoButton.node(), "taps Nuko", now);
  }
}

void AutoChild::inStory(double now) {
  frames_.update(runtime_);
  MovieCameraAnimation* camera = frames_.camera();
  if (!camera || camera->isLerping()) return;
  FrameDefinition* current = nullptr;
  FrameDefinition* next = nullptr;
  for (FrameDefinition* f : frames_.activeAt(camera->currentFramePosition)) {
    if (f->isCurrent()) current = f;
  }
  for (FrameDefinition* f : frames_.activeAt(camera->currentFramePosition + 1)) next = f;
  if (!current) return;  // the story is over, or the child waits for the wake-up
  if (frame_.get() != current || framePosition_ != camera->currentFramePosition) {
    frame_ = current;
    framePosition_ = camera->currentFramePosition;
    frameSince_ = now;
    frameActed_ = false;
    progress(now);
  }
  if (current->isLerping()) return;
  // Listen first: to the narration (and the choices it offers), and a little more.
  const bool listening = soundsPlaying() || current->offeringChoices();
  if (now - frameSince_ < 2.0 || (listening && now - frameSince_ < 20.0)) return;
  if (frameActed_ && now - frameSince_ < 40.0) return;
  if (current->IsDecisionFrame) {
    // The choices shown on this frame; other decision frames keep theirs.
    std::vector<SelectionClickedQuad*> choices =
        current->node().getComponentsInChildren<SelectionClickedQuad>();
    if (choices.empty()) choices = runtime_.findAll<SelectionClickedQuad>();
    if (choices.empty()) return;
    SelectionClickedQuad* pick = nullptr;
    if (nextChoice_ < plan_.choices.size()) {
      const std::string& wanted = plan_.choices[nextChoice_];
      for (SelectionClickedQuad* c : choices) {
        if (c->node().path() == wanted) pick = c;
      }
      if (!pick) {
        failure_ =
            fmt::format("frame {} does not offer the choice {}", current->frameIndex, wanted);
        return;
      }
      ++nextChoice_;
    } else {
      pick = choices[static_cast<size_t>(
          runtime_.random().range(0, static_cast<int>(choices.size())))];
    }
    if (log_) ++log_->tally().choicesTaken;
    frameActed_ = true;
    frameSince_ = now;
    tap(pick->node(), fmt::format("chooses {}", pick->node().name()), now);
  } else if (next) {
    // The next frame waits beside the current one: pressing it moves on.
    frameActed_ = true;
    frameSince_ = now;
    // Its play veil is what a child sees on a waiting frame.
    SceneNode* target = &next->node();
    if (ImageView* veil = next->Replay.get(); veil && veil->node().activeInHierarchy()) {
      target = &veil->node();
    }
    tap(*target, fmt::format("presses the next frame, {}", next->frameIndex), now);
  } else {
    // The last frame of a story or a branch: pressing it ends that.
    frameActed_ = true;
    frameSince_ = now;
    tap(current->node(), fmt::format("presses the last frame, {}", current->frameIndex), now);
  }
}

}  // namespace nuko
