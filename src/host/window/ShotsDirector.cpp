/*
 * Drives the running app along a scripted route by tapping and pressing back, and queues requests
 * for pictures on the way. start() turns a route into a list of steps, and update() works on one
 * step at a time: wait until it is ready, let it settle, queue its picture, then act until the act
 * reports success. The main route is a fixed list, while a story route walks to the story and
 * hands over to playStory(), which keeps its place in members between calls. Requests wait in a
 * queue until takeRequest() collects them. A step that overruns its time limit, or a choice that
 * is not on offer, sets failure_, and update() then does nothing more.
 */
#include "host/window/ShotsDirector.h"

#include <fmt/format.h>

#include "app/Bedtime.h"
#include "app/BedtimePanel.h"
#include "app/MainNukoIdle.h"
#include "app/MainUI.h"
#include "app/NukoInGameControl.h"
#include "platform/input/InputSystem.h"
#include "platform/media/VideoPlayback.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/ImageView.h"
#include "services/CheckParental.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"
#include "story/SelectionClickedQuad.h"

namespace nuko {

namespace {

// Scene indices as activeSceneIndex() reports them. Stories have no constant here, because a
// route's story number is itself compared with the active scene index.
constexpr int kLaunchScene = 0;
constexpr int kMainScene = 1;
constexpr int kLoadingScene = 5;
// The evening limit the parent sets: the first of minutes (ten), so the
// night falls on the main screen without a story being played.
constexpr int32_t kTenMinutes = 4;

// A node counts as within itself. A null node or a null ancestor gives false.
bool nodeWithin(const SceneNode* node, const SceneNode* ancestor) {
  for (const SceneNode* n = node; n; n = n->parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

// The button whose click calls `method` (on `target`'s node, or anywhere
// when no target is given), with `arg` when one is given.
SceneNode* boundButton(Runtime& rt, const Component* target, const char* method,
                       std::optional<int32_t> arg = std::nullopt,
                       const SceneNode* within = nullptr) {
  const Name wanted(method);
  for (ButtonControl* b : rt.findAll<ButtonControl>(true)) {
    if (within && !nodeWithin(&b->node(), within)) continue;
    for (const EventBinding& e : b->onClick.bindings()) {
      if (e.method != wanted) continue;
      // A binding fits the target if it names either that very component or the node the component
      // sits on, so it is skipped when neither matches.
      if (target && e.component.get() != target && e.node.get() != &target->node()) continue;
      const int32_t* given = e.arg.get<int32_t>();
      // With an argument asked for, a binding that carries no int32_t is passed over as well as
      // one with another value: asking for 3 skips both a bare binding and one with 2.
      if (arg && (!given || *given != *arg)) continue;
      return &b->node();
    }
  }
  return nullptr;
}

// Null counts as not pressable, so the result of boundButton can be handed straight in while the
// button does not exist yet.
bool canPress(const SceneNode* node) {
  return node && node->activeInHierarchy() && groupsAllowInput(*node);
}

}  // namespace

// Expects a fresh director: the plans append to steps_, and neither they nor this method clears
// steps or progress from an earlier route.
void ShotsDirector::start(const ShotRoute& route) {
  route_ = route;
  started_ = true;
  if (route_.kind == ShotRoute::Kind::Main) {
    planMain();
  } else {
    planWayIn();
  }
}

void ShotsDirector::tap(SceneNode& node) {
  runtime_.system<InputSystem>().tap(node);
}

void ShotsDirector::request(ShotRequest shot) {
  requests_.push_back(std::move(shot));
}

// Hands requests out oldest first and gives nullopt when none wait. A single playStory call can
// queue two, the picture of a choice and then that of a frame, so a caller should take until it
// gets nullopt.
std::optional<ShotRequest> ShotsDirector::takeRequest() {
  if (requests_.empty()) return std::nullopt;
  ShotRequest r = std::move(requests_.front());
  requests_.pop_front();
  return r;
}

// The main screen, the dreams, the grown-ups' gate and bedtime panel, and
// the night that falls once the evening the parent set is over.
void ShotsDirector::planMain() {
  // The steps run long after this method returns, so their lambdas bind the runtime itself through
  // rt and look components up again on each call. A pointer fetched here would belong to whatever
  // scene was active while planning.
  Runtime& rt = runtime_;
  auto scene = [this](int index) { return scene_ == index; };
  auto nuko = [&rt]() { return rt.findFirst<MainNukoIdle>(); };
  auto ui = [&rt]() { return rt.findFirst<MainUI>(); };
  auto nukoReady = [nuko]() {
    MainNukoIdle* n = nuko();
    return n && n->ActionBtn && n->ActionBtn->interactable() && canPress(&n->ActionBtn->node());
  };
  auto gate = [&rt]() { return rt.findFirst<CheckParental>(true); };
  auto panel = [&rt]() { return rt.findFirst<BedtimePanel>(true); };
  // It stands only while the main screen loads: pictured on its first frame.
  steps_.push_back({"the launch screen", [scene] { return scene(kLaunchScene); }, 0,
                    ShotRequest{"launch", false, false}, [] { return true; }});
  // The three seconds count from the scene change that update() noted, not from the moment Nuko
  // can be pressed, which is why the settle time is 0.
  steps_.push_back({"the main screen",
                    [this, scene, nukoReady] {
                      return scene(kMainScene) && nukoReady() &&
                             runtime_.clock().unscaledTime() - sceneSince_ >= 3;
                    },
                    0, ShotRequest{"main", false, false},
                    [this, nuko] {
                      tap(nuko()->node());
                      return true;
                    }});
  // Ready once the dreams have faded in fully and Nuko's button takes input again, since the act
  // taps him a second time to close them. The alpha is compared with 0.999 rather than 1 so that
  // rounding cannot hold the step back.
  steps_.push_back({"the dreams",
                    [ui, nuko, nukoReady] {
                      MainUI* u = ui();
                      return u && u->isDreaming() && nuko()->isLieDown() && nukoReady() &&
                             u->DreamAlphaControl &&
                             effectiveGroupAlpha(u->DreamAlphaControl->node()) >= 0.999f;
                    },
                    0.3, ShotRequest{"dreams", true, false},
                    [this, nuko] {
                      tap(nuko()->node());
                      return true;
                    }});
  steps_.push_back({"the dreams closed",
                    [ui, nuko, nukoReady] {
                      MainUI* u = ui();
                      return u && !u->isDreaming() && !nuko()->isLieDown() && nukoReady() &&
                             u->DreamAlphaControl &&
                             effectiveGroupAlpha(u->DreamAlphaControl->node()) <= 0.001f;
                    },
                    0.5, std::nullopt,
                    [this, &rt, gate] {
                      // Returning false when the gate or its opener is not found makes update()
                      // try again on its next call, until the step's time runs out.
                      CheckParental* g = gate();
                      SceneNode* opener = g ? boundButton(rt, g, "show") : nullptr;
                      if (!opener) return false;
                      tap(*opener);
                      return true;
                    }});
  steps_.push_back({"the grown-ups' gate",
                    [gate] {
                      CheckParental* g = gate();
                      return g && g->node().activeInHierarchy();
                    },
                    0.5, ShotRequest{"gate", true, false},
                    [this, &rt, gate] {
                      CheckParental* g = gate();
                      // The method name alone does not tell the right answer; the button whose
                      // argument equals buttonOKIndex is the one to press.
                      SceneNode* right =
                          boundButton(rt, g, "checkParentalAnswer", g->buttonOKIndex);
                      if (!right) return false;
                      tap(*right);
                      return true;
                    }});
  steps_.push_back({"the bedtime panel",
                    [panel] {
                      BedtimePanel* p = panel();
                      return p && p->node().activeInHierarchy();
                    },
                    0.5, ShotRequest{"bedtime", true, false},
                    [this, &rt, panel] {
                      // The parent steps the limit on to ten minutes, then closes.
                      if (rt.clock().unscaledTime() < nextActAt_) return false;
                      // At most one press every 0.3 seconds, so the panel can take in one tap
                      // before its state is read again for the next.
                      nextActAt_ = rt.clock().unscaledTime() + 0.3;
                      BedtimePanel* p = panel();
                      // Each pass presses once and returns false, so the step stays here and reads
                      // the choice afresh until it equals kTenMinutes. The night step at the end
                      // of the route relies on this limit.
                      if (Bedtime::GetInstance().choice() != kTenMinutes) {
                        if (SceneNode* next = boundButton(rt, p, "NextLimit")) tap(*next);
                        return false;
                      }
                      // Then reads the credits, when the panel has them.
                      SceneNode* next = boundButton(rt, p, p->Credits ? "OpenCredits" : "Close");
                      if (!next) return false;
                      tap(*next);
                      return true;
                    }});
  // The credits roll, a few seconds on; then back to the panel, and closed.
  steps_.push_back({"the credits",
                    [panel] {
                      BedtimePanel* p = panel();
                      // A closed panel is accepted too: without credits the step before has
                      // already pressed Close, and waiting for credits would run into the time
                      // limit.
                      return p && (!p->node().activeInHierarchy() ||
                                   (p->Credits && p->Credits->activeInHierarchy()));
                    },
                    6, ShotRequest{"credits", true, false},
                    [this, &rt, panel] {
                      BedtimePanel* p = panel();
                      if (!p->node().activeInHierarchy()) return true;
                      if (rt.clock().unscaledTime() < nextActAt_) return false;
                      nextActAt_ = rt.clock().unscaledTime() + 0.3;
                      // Closing takes two passes. With the credits open, the first presses
                      // CloseCredits and returns false; the next finds them closed, presses Close
                      // on the panel and returns true.
                      const bool open = p->Credits && p->Credits->activeInHierarchy();
                      SceneNode* next = boundButton(rt, p, open ? "CloseCredits" : "Close");
                      if (!next) return false;
                      tap(*next);
                      return !open;
                    }});
  steps_.push_back({"the main screen after the grown-ups' corner",
                    [panel] {
                      BedtimePanel* p = panel();
                      return p && !p->node().activeInHierarchy();
                    },
                    0.5, ShotRequest{"corner closed", true, false}, [] { return true; }});
  steps_.push_back({"the night", [] { return Bedtime::GetInstance().asleep(); }, 0.5,
                    ShotRequest{"night", true, false},
                    [this] {
                      runtime_.system<InputSystem>().pressBack();
                      return true;
                    }});
}

// From the launch to the story: Nuko laid down, the story's dream picked.
void ShotsDirector::planWayIn() {
  Runtime& rt = runtime_;
  auto nuko = [&rt]() { return rt.findFirst<MainNukoIdle>(); };
  auto nukoReady = [nuko]() {
    MainNukoIdle* n = nuko();
    return n && n->ActionBtn && n->ActionBtn->interactable() && canPress(&n->ActionBtn->node());
  };
  steps_.push_back({"the main screen",
                    [this, nuko, nukoReady] {
                      // Nuko must still be standing, because the tap that follows is meant to lay
                      // him down and bring up the dreams.
                      return scene_ == kMainScene && nukoReady() && !nuko()->isLieDown() &&
                             runtime_.clock().unscaledTime() - sceneSince_ >= 1;
                    },
                    0, std::nullopt,
                    [this, nuko] {
                      tap(nuko()->node());
                      return true;
                    }});
  steps_.push_back({"the story's dream",
                    [this, &rt, nuko] {
                      MainUI* u = rt.findFirst<MainUI>();
                      // The button is matched by the route's story number, so the step waits for
                      // that story's dream and not just for the dreams as a whole.
                      return u && u->isDreaming() && nuko()->isLieDown() &&
                             canPress(boundButton(rt, nullptr, "LoadStory", route_.story));
                    },
                    0.3, std::nullopt,
                    [this, &rt] {
                      tap(*boundButton(rt, nullptr, "LoadStory", route_.story));
                      return true;
                    }});
  if (route_.loading) {
    // It stands only while the story loads: pictured on its first frame.
    steps_.push_back({"the loading screen", [this] { return scene_ == kLoadingScene; }, 0,
                      ShotRequest{fmt::format("story{} loading", route_.story), false, false},
                      [] { return true; }});
  }
  // The whole story is one step: update() calls playStory() again and again until it returns true,
  // so the step's time limit spans the story from its first frame to the return to the main
  // screen.
  steps_.push_back({"the story", [this] { return scene_ == route_.story; }, 0, std::nullopt,
                    [this] { return playStory(runtime_.clock().unscaledTime()); }});
}

// Builds the picture's name from the last path part of each choice taken so far. With story 2,
// choices "Root/Left" and "Root/Up" taken, frame 7 and "frame", it gives "story2 Left>Up f7
// frame"; with none taken, frame 0 and "first", it gives "story2 f0 first". A path without a slash
// is used whole, since npos + 1 wraps to 0.
std::string ShotsDirector::frameScreen(const FrameDefinition& frame,
                                       const std::string& what) const {
  std::string taken;
  for (size_t i = 0; i < choicesTaken_ && i < route_.choices.size(); ++i) {
    const std::string& path = route_.choices[i];
    taken += (taken.empty() ? "" : ">") + path.substr(path.rfind('/') + 1);
  }
  return fmt::format("story{} {}f{} {}", route_.story, taken.empty() ? "" : taken + " ",
                     frame.frameIndex, what);
}

bool ShotsDirector::playStory(double now) {
  if (scene_ == kMainScene) return true;  // the story is over
  // Pictures the effect of a choice one second after its tap. This comes before the checks on
  // popup, strip and camera, whose early returns would otherwise hold the picture back while the
  // story moves on.
  if (choseAt_ >= 0 && now - choseAt_ >= 1.0) {
    choseAt_ = -1;
    if (owns(choicesTaken_)) request({choseName_, true, true});
  }
  NukoInGameControl* control = runtime_.findFirst<NukoInGameControl>();
  SceneNode* popup = control ? control->Popup.get() : nullptr;
  SceneNode* strip = control ? control->StoryRoot.get() : nullptr;
  if (!control || !popup || !strip) return false;
  // wakeStage_ moves one stage per call: 0 not asked, 1 back pressed, 2 question seen, 3 question
  // pictured, 4 yes pressed. Picturing and pressing are separate stages so that the picture is
  // requested a call before the tap can close the question.
  if (popup->activeInHierarchy()) {
    // The wake-up question, asked by the back key.
    if (wakeStage_ == 1) {
      wakeStage_ = 2;
      wakeSince_ = now;
    } else if (wakeStage_ == 2 && now - wakeSince_ >= 0.5) {
      request({fmt::format("story{} question", route_.story), true, false});
      wakeStage_ = 3;
    } else if (wakeStage_ == 3) {
      // Any target will do, but the button has to sit under the popup, so a StoryInterrupt binding
      // elsewhere in the scene is not pressed.
      if (SceneNode* yes = boundButton(runtime_, nullptr, "StoryInterrupt", std::nullopt, popup)) {
        tap(*yes);
        wakeStage_ = 4;
      }
    }
    return false;
  }
  if (!strip->activeSelf()) {
    // The story has ended, or Nuko was woken: he wakes up.
    if (endAt_ < 0) endAt_ = now;
    // endPictured_ keeps this to one request. Afterwards the calls keep returning false until the
    // main scene is back, which is what ends the step.
    if (!endPictured_ && now - endAt_ >= 1.5) {
      endPictured_ = true;
      if (route_.kind == ShotRoute::Kind::WakeUp) {
        request({fmt::format("story{} wake-up", route_.story), true, false});
      } else {
        request({route_.name + " end", true, false});
      }
    }
    return false;
  }
  MovieCameraAnimation* camera = runtime_.findFirst<MovieCameraAnimation>();
  if (!camera || camera->isLerping()) return false;
  FrameDefinition* current = nullptr;
  FrameDefinition* next = nullptr;
  // At position 4 the current frame must have index 4 and also say it is current, as an index
  // alone may not single it out. The next frame is found by index 5 alone.
  for (FrameDefinition* f : runtime_.findAll<FrameDefinition>()) {
    if (f->frameIndex == camera->currentFramePosition && f->isCurrent()) current = f;
    if (f->frameIndex == camera->currentFramePosition + 1) next = f;
  }
  if (!current) return false;
  // A new frame restarts the clock and the per-frame flags. videoPictured_ is not among them, so
  // once a video has been dealt with, later frames are not held up for theirs.
  if (frame_.get() != current || framePosition_ != camera->currentFramePosition) {
    frame_ = current;
    framePosition_ = camera->currentFramePosition;
    frameSince_ = now;
    framePictured_ = false;
    frameActed_ = false;
  }
  if (current->isLerping() || now - frameSince_ < 1.0) return false;
  // A decision frame is not the last even with no following index, because its choices lead on.
  const bool last = !current->IsDecisionFrame && !next;
  if (!framePictured_) {
    // Set even when this route does not picture the frame, so the frame is passed once either way.
    // The return puts the tap in a later call, after the request has been queued.
    framePictured_ = true;
    // Position 0 after a choice is not the story's first frame, so the choices are checked as
    // well.
    const bool first = framePosition_ == 0 && choicesTaken_ == 0;
    const std::string what =
        current->IsDecisionFrame ? "choices" : (last ? "last" : (first ? "first" : "frame"));
    if (route_.kind == ShotRoute::Kind::Story && owns(choicesTaken_))
      request({frameScreen(*current, what), false, true});
    return false;
  }
  // A frame with its video: pictured a second into the video.
  if (auto* video = current->node().getComponent<VideoPlayback>();
      video && !videoPictured_ && route_.kind == ShotRoute::Kind::Story && owns(choicesTaken_)) {
    if (video->picture()) {
      // The second runs from the first call that finds a picture, not from the start of the frame,
      // so slow loading does not eat into it.
      if (videoSince_ < 0) videoSince_ = now;
      if (now - videoSince_ >= 1.0) {
        videoPictured_ = true;
        request({frameScreen(*current, "video"), false, true});
      }
      return false;
    }
    // Gives the video 12 seconds from the start of the frame to show a picture.
    if (now - frameSince_ < 12) return false;
    videoPictured_ = true;  // no picture came: the frame goes on without it
  }
  if (route_.kind == ShotRoute::Kind::WakeUp) {
    // A wake-up route goes no further than this frame. It presses back once, and the popup and
    // strip branches above carry it on from there.
    if (wakeStage_ == 0) {
      runtime_.system<InputSystem>().pressBack();
      wakeStage_ = 1;
    }
    return false;
  }
  // One tap per frame: the flag stays set until a new frame clears it, so calls made while the
  // story reacts do not tap again.
  if (frameActed_) return false;
  // Listen to the narration first, as a child does.
  if (!current->narrationDone() && now - frameSince_ < 20) return false;
  frameActed_ = true;
  if (current->IsDecisionFrame) {
    std::vector<SelectionClickedQuad*> choices =
        current->node().getComponentsInChildren<SelectionClickedQuad>();
    // Choices that do not hang under the decision frame are looked for across the whole scene.
    if (choices.empty()) choices = runtime_.findAll<SelectionClickedQuad>();
    SelectionClickedQuad* pick = nullptr;
    if (choicesTaken_ < route_.choices.size()) {
      for (SelectionClickedQuad* c : choices) {
        // The route names a choice by its full node path, so nodes that share a name in different
        // places are kept apart.
        if (c->node().path() == route_.choices[choicesTaken_]) pick = c;
      }
    }
    if (!pick) {
      // Setting failure_ makes update() return at its first check from now on. The message names
      // the path that was wanted, or "(none left)" when the story asks for more choices than the
      // route holds.
      failure_ = fmt::format("frame {} does not offer the choice {}", current->frameIndex,
                             choicesTaken_ < route_.choices.size() ? route_.choices[choicesTaken_]
                                                                   : std::string("(none left)"));
      return false;
    }
    // Counted before the name is built, so the name already includes this choice: picking Left on
    // frame 7 of story 2 gives "story2 Left f7 chose Left".
    ++choicesTaken_;
    choseName_ = frameScreen(*current, "chose " + pick->node().name());
    choseAt_ = now;
    tap(pick->node());
  } else if (next) {
    // The story moves on by a tap on the following frame, not on the current one. While that
    // frame's Replay image is active, the image gets the tap in its place.
    SceneNode* target = &next->node();
    if (ImageView* veil = next->Replay.get(); veil && veil->node().activeInHierarchy())
      target = &veil->node();
    tap(*target);
  } else {
    // The last frame of the story or of a branch: pressing it ends that.
    tap(current->node());
  }
  return false;
}

void ShotsDirector::update(Runtime& rt) {
  if (!started_ || done_ || !failure_.empty()) return;
  const double now = rt.clock().unscaledTime();
  // Refreshed before any step is asked, because the ready checks read scene_ and sceneSince_.
  if (rt.activeSceneIndex() != scene_) {
    scene_ = rt.activeSceneIndex();
    sceneSince_ = now;
  }
  if (step_ >= steps_.size()) {
    done_ = true;
    return;
  }
  Step& step = steps_[step_];
  if (stepSince_ < 0) stepSince_ = now;
  // The limit covers waiting, settling and repeated acts together, since stepSince_ is cleared
  // only when the act succeeds.
  if (now - stepSince_ > kStepTimeout) {
    failure_ = fmt::format("{} did not come within {:.0f} s", step.what, kStepTimeout);
    return;
  }
  // Once a step has been ready it is not asked again; the settle time runs from that moment, and
  // -1 stands for not ready yet.
  if (readySince_ < 0) {
    if (!step.ready()) return;
    readySince_ = now;
  }
  if (now - readySince_ < step.settle) return;
  if (step.shot && !shotTaken_) {
    shotTaken_ = true;
    request(*step.shot);
    return;  // pictured after this frame; the next act waits for the next one
  }
  // An act that returns false is called again on the next update, with readiness, settling and the
  // picture already behind it. This lets an act press several buttons in turn.
  if (!step.act()) return;
  ++step_;
  done_ = step_ >= steps_.size();
  // These marks belong to one step and must all be cleared with step_, or the next step would
  // inherit its time, skip its ready check or lose its picture.
  stepSince_ = -1;
  readySince_ = -1;
  shotTaken_ = false;
}

}  // namespace nuko
