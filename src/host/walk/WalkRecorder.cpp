/*
 * Gathers the timeline and the findings of one run from two sides: onRecord hears the trace as it
 * is written, and update looks at which story frame is current. Both work on visit_, the frame in
 * view, and choice_, the last choice tapped, which remember the lines expected and whether one was
 * heard. Most silence is judged when a visit closes, so finish has to be called to judge the last
 * one. start comes first, since the story, language and voice setting of the run decide what
 * counts as a finding.
 */
#include "host/walk/WalkRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "app/SGamePackageSave.h"
#include "audio/InterfaceSounds.h"
#include "audio/UITrSound.h"
#include "localization/TrString.h"
#include "localization/Translation.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/TextLabel.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"
#include "story/SelectionClickedQuad.h"

namespace nuko {

namespace {
// A value that is not a string gives the same empty result as a missing key, so callers test for
// empty alone.
std::string str(const nlohmann::ordered_json& r, const char* key) {
  auto it = r.find(key);
  if (it == r.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

// "voice/fr/s2_f0.wav" -> {"fr", "s2_f0"}; other files give empty parts.
std::pair<std::string, std::string> voiceFile(const std::string& file) {
  // Only the last two folders count: the clip's folder is the language and the one above it must
  // be "voice". An empty language therefore tells callers that the file is no voice line.
  std::filesystem::path p(file);
  auto parent = p.parent_path();
  if (parent.parent_path().filename() != "voice") return {};
  return {parent.filename().string(), p.stem().string()};
}

// The set is empty both for a node without a UITrSound and for one that lists no ids; callers
// treat the two alike.
std::set<std::string> narrationOf(const SceneNode& node) {
  std::set<std::string> ids;
  if (UITrSound* voice = node.getComponent<UITrSound>()) {
    ids.insert(voice->soundId.begin(), voice->soundId.end());
  }
  return ids;
}
}  // namespace

// The run is copied, but its story, path and English table are pointers that must outlive the
// recording.
void WalkRecorder::start(const WalkRun& run) {
  run_ = run;
}

void WalkRecorder::line(nlohmann::ordered_json record) {
  result_.timeline.push_back(std::move(record));
}

// Story, path, language and voice are the run's own and the same for every finding, so the
// comparison for repeats leaves them out.
void WalkRecorder::add(std::string kind, int frame, std::string node, std::string detail) {
  WalkFinding f;
  f.kind = std::move(kind);
  f.story = run_.story ? run_.story->index : 0;
  f.path = run_.path ? run_.path->name : "";
  f.language = run_.language;
  f.voice = run_.voice ? "on" : "off";
  f.frame = frame;
  f.node = std::move(node);
  f.detail = std::move(detail);
  // A repeating prompt repeats its fault: note it once.
  for (const WalkFinding& seen : result_.findings) {
    if (seen.kind == f.kind && seen.frame == f.frame && seen.node == f.node &&
        seen.detail == f.detail)
      return;
  }
  result_.findings.push_back(std::move(f));
}

void WalkRecorder::onRecord(const nlohmann::ordered_json& r) {
  const std::string event = str(r, "event");
  const double t = r.value("t", 0.0);
  if (event == "scene") {
    // Judges the last frame and choice of the scene being left; outside the story update opens no
    // visit that would close them.
    closeVisit();
    choice_.reset();
    const int index = r.value("index", -1);
    // Without a story this stays false, which lets the frame branch below use run_.story
    // unchecked.
    inStory_ = run_.story && index == run_.story->index;
    framesSeen_.clear();
    frame_ = -1;
  } else if (event == "frame" && inStory_) {
    const int frame = r.value("frame", -1);
    const bool isReturn = run_.story->returnFrames.count(frame) > 0;
    if (framesSeen_.count(frame) && !isReturn) {
      add("frame repeated", frame, "", fmt::format("frame {} is reached a second time", frame));
    }
    // With return frame 4 and frames 1 to 6 seen, coming back to 4 forgets 5 and 6. They may then
    // come again without a finding, while a second 3 is still reported.
    if (isReturn) {
      // Back on the decision frame: the next option's frames come again.
      framesSeen_.erase(framesSeen_.upper_bound(frame), framesSeen_.end());
    }
    framesSeen_.insert(frame);
    frame_ = frame;
  } else if (event == "text" && inStory_) {
    std::string text = str(r, "text");
    if (!text.empty()) line({{"t", t}, {"subtitle", text}, {"node", str(r, "node")}});
  } else if (event == "sound started") {
    const std::string node = str(r, "node");
    const std::string file = str(r, "file");
    const double length = r.value("length", 0.0);
    // Kept until the stop record, which needs the start time and length to tell whether the clip
    // was cut. The same clip started again on the same node replaces the entry.
    sounding_[{node, str(r, "clip")}] = {file, t, length};
    if (inStory_) line({{"t", t}, {"clip", file}, {"length", length}, {"node", node}});
    auto [code, id] = voiceFile(file);
    if (!code.empty() && code != run_.language) {
      add("clip of another language", frame_, node,
          fmt::format("{} is heard in language {}", file, run_.language));
    }
    if (!code.empty()) voiceStarted(r, t);
    // A clip too short for its line is silence, not narration.
    if (!code.empty() && length < neededLength(id)) return;
    // A line listed by both the frame and the choice counts as heard for both.
    for (std::optional<Visit>* v : {&visit_, &choice_}) {
      if (*v && (*v)->narration.count(id)) (*v)->narrated = true;
    }
  } else if (event == "voice missing") {
    const std::string node = str(r, "node");
    add(inStory_ ? "silent frame" : "silent prompt", inStory_ ? frame_ : -1, node,
        fmt::format("no voice line {} in language {}",
                    r.value("soundId", nlohmann::ordered_json()).dump(), run_.language));
  } else if (event == "sound stopped") {
    auto key = std::make_pair(str(r, "node"), str(r, "clip"));
    // A stopped voice must leave the list, or the next voice would be reported as sounding over
    // it. The erase makes the iterator invalid, so the loop ends there.
    for (auto v = voices_.begin(); v != voices_.end(); ++v) {
      if (v->node == key.first && v->clip == key.second) {
        voices_.erase(v);
        break;
      }
    }
    auto it = sounding_.find(key);
    if (it == sounding_.end()) return;
    Sounding s = it->second;
    sounding_.erase(it);
    auto [code, id] = voiceFile(s.file);
    const bool ownNarration =
        (visit_ && visit_->narration.count(id)) || (choice_ && choice_->narration.count(id));
    // The 0.05 s allows for a stop right at the end: a 4 s clip started at 10 s is cut if it stops
    // at 13.90 s, but not at 13.96 s. Only lines of the open frame or choice are judged.
    if (inStory_ && ownNarration && str(r, "reason") == "stopped" &&
        t < s.since + s.length - 0.05) {
      add("clip cut short", frame_, key.first,
          fmt::format("{} ({:.1f} s) stops after {:.1f} s, when its frame goes", s.file, s.length,
                      t - s.since));
    }
  } else if (event == "tap" && inStory_ && run_.path) {
    const std::string node = str(r, "node");
    for (const std::string& choice : run_.path->choices) {
      if (choice != node) continue;
      line({{"t", t}, {"choice", node}});
      // frame_ comes from the trace and visit_ from update, so they can differ for a moment; the
      // visit is marked only when both name the same frame.
      if (visit_ && visit_->frame == frame_) visit_->chosen = true;
      // A second choice can be tapped while the first is still open. The first is judged here,
      // because closeVisit will only see the one that replaces it.
      if (choice_) {
        Visit previous = *choice_;
        choice_.reset();
        if (run_.voice && !previous.narrated && !previous.narration.empty())
          add("silent choice", previous.frame, previous.node, "the choice is not narrated");
      }
      Visit v;
      v.node = node;
      v.frame = frame_;
      v.choice = true;
      v.since = t;
      if (SceneNode* n = runtime_.find(node)) v.narration = narrationOf(*n);
      // Reported at the tap. The later checks skip a choice without narration, so that this fault
      // is not found twice.
      if (v.narration.empty() && run_.voice)
        add("silent choice", frame_, node, "the choice has no narration");
      choice_ = std::move(v);
    }
  }
}

// The shortest time in seconds that a clip may last and still count as reading line `id`. A
// 40-character line needs 0.8 s; a 3-character one would need 0.06 s and gets the floor of 0.1 s.
// The floor also serves when no open visit lists the id or its text cannot be looked up.
double WalkRecorder::neededLength(const std::string& id) const {
  constexpr double kAnyLine = 0.1;
  // Faster than anyone reads aloud, in any script: a clip shorter than this
  // for its text says only part of it, or nothing.
  constexpr double kPerCharacter = 0.02;
  for (const std::optional<Visit>* v : {&visit_, &choice_}) {
    if (!*v || !(*v)->narration.count(id)) continue;
    const SceneNode* node = runtime_.find((*v)->node);
    const TrString* subtitle = node ? node->getComponent<TrString>() : nullptr;
    // The line it reads is its subtitle's first, in the language in use.
    if (!subtitle || subtitle->strings.empty()) break;
    const std::string text = Translation::GetInstance().getString(subtitle->strings[0].stringId);
    size_t characters = 0;
    // Counts UTF-8 characters, not bytes, by skipping continuation bytes: "é" takes two bytes and
    // counts once. Otherwise accented and non-Latin lines would need longer clips.
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    return std::max(kAnyLine, kPerCharacter * static_cast<double>(characters));
  }
  return kAnyLine;
}

// Checks a voice clip as it starts: its length, the voice setting, a prompt that comes too late,
// and other voices still sounding. It then joins voices_, so that the next voice can be checked
// against it.
void WalkRecorder::voiceStarted(const nlohmann::ordered_json& r, double t) {
  const std::string node = str(r, "node");
  const std::string file = str(r, "file");
  const std::string clip = str(r, "clip");
  const double length = r.value("length", 0.0);
  const std::string id = voiceFile(file).second;
  bool interfacePrompt = false;
  for (InterfaceSounds* prompts : runtime_.findAll<InterfaceSounds>(true)) {
    // rfind from position 0 tests whether the sounding node's path begins with that of the
    // prompts' node.
    if (node.rfind(prompts->node().path(), 0) == 0) interfacePrompt = true;
  }
  // Where the voice belongs, for the finding: the frame or choice it reads,
  // else the narrator that said it, else the channel.
  std::string place = node;
  for (UITrSound* voice : runtime_.findAll<UITrSound>(true)) {
    if (voice->playedClip() && voice->playedClip()->name() == clip) place = voice->node().path();
  }
  // The choice is asked first, so a line that both list is placed at the choice. A match here
  // overrides the narrator found above.
  for (const std::optional<Visit>* v : {&choice_, &visit_}) {
    if (*v && ((*v)->narration.count(id) || (*v)->prompts.count(id))) {
      place = (*v)->node;
      break;
    }
  }
  // onRecord uses the same measure to refuse such a clip as narration. closeVisit then meets this
  // finding on the frame's node and adds no second one.
  if (length < neededLength(id)) {
    const bool own =
        (visit_ && visit_->narration.count(id)) || (choice_ && choice_->narration.count(id));
    // A choice its frame offers aloud says its own line, not the frame's.
    const SceneNode* speaker = runtime_.find(place);
    const bool offered = speaker && speaker->getComponent<SelectionClickedQuad>();
    add((own && choice_ && choice_->narration.count(id)) || offered ? "silent choice"
        : inStory_                                                  ? "silent frame"
                                                                    : "silent prompt",
        frame_, place,
        fmt::format("{} lasts {:.2f} s: missing, unreadable or too short for its line", file,
                    length));
  }
  // The interface voice prompts speak whatever the setting; the others obey it.
  if (!interfacePrompt && !SGamePackageSave::GetInstance().m_VoiceActive) {
    add("voice with the voice off", frame_, place, fmt::format("{} is heard", file));
  }
  // Also stored with the voice as its faulty mark, so that a later voice overlapping it is not
  // reported for the same fault.
  bool known = false;
  if (visit_ && visit_->chosen && visit_->prompts.count(id)) {
    add("prompt after its choice", visit_->frame, visit_->node,
        fmt::format("{} asks for a choice the child has already made", file));
    known = true;  // over the choice's line, but one fault: one finding
  }
  // Sound effects may overlap a voice; two voices never.
  constexpr double kOverlap = 0.05;
  // Drops voices that are over or within 0.05 s of their end: at 10.00 s one ending at 10.04 s
  // goes, while one ending at 10.20 s stays and is reported below.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [t](const Voice& v) { return v.end <= t + kOverlap; }),
                voices_.end());
  // The new voice is not in the list yet, so it cannot clash with itself.
  for (const Voice& other : voices_) {
    if (known) break;
    if (other.faulty) continue;  // already found as a prompt after its choice
    add("voices at once", frame_, place,
        fmt::format("{} starts while {} still sounds", file, other.file));
  }
  // A clip played in part ends after that part: from 2 s to 5 s, started at 10 s, it ends at 13 s.
  // A looping clip without "to" has no end to work out and is not kept.
  if (r.contains("to")) {
    voices_.push_back({node, clip, file, t + r.value("to", 0.0) - r.value("from", 0.0), known});
  } else if (!r.value("loop", false)) {
    voices_.push_back({node, clip, file, t + length, known});
  }
}

// The visit before is judged first, while visit_ still holds it; an open choice is closed with it.
// A frame come back to counts again in frames but stays a single entry in framesReached.
void WalkRecorder::openVisit(Visit visit) {
  closeVisit();
  ++result_.frames;
  result_.framesReached.insert(visit.node);
  line({{"t", visit.since}, {"frame", visit.frame}, {"node", visit.node}});
  visit_ = std::move(visit);
}

// Does nothing when neither a frame nor a choice is open, so it can be called at any point.
void WalkRecorder::closeVisit() {
  if (visit_) {
    // A frame that went before kSubtitleAfter had passed has not been read by update.
    if (!visit_->subtitleRead) readSubtitle(*visit_);
    // A missing or too short clip may already have reported this frame with another detail, which
    // add would not take for a repeat.
    const bool known = std::any_of(
        result_.findings.begin(), result_.findings.end(),
        [&](const WalkFinding& f) { return f.kind == "silent frame" && f.node == visit_->node; });
    if (run_.voice && !visit_->narrated && !known) {
      add("silent frame", visit_->frame, visit_->node,
          visit_->narration.empty() ? "the frame has no narration"
                                    : "no narration is heard with the voice on");
    }
    visit_.reset();
  }
  if (choice_) {
    if (!choice_->subtitleRead) readSubtitle(*choice_);
    if (run_.voice && !choice_->narrated && !choice_->narration.empty())
      add("silent choice", choice_->frame, choice_->node,
          "no narration is heard with the voice on");
    choice_.reset();
  }
}

void WalkRecorder::readSubtitle(Visit& visit) {
  // Set before the early returns, so that a node without a subtitle is not looked up again on each
  // update.
  visit.subtitleRead = true;
  SceneNode* node = runtime_.find(visit.node);
  TrString* subtitle = node ? node->getComponent<TrString>() : nullptr;
  if (!subtitle) return;
  TextLabel* label = subtitle->TextToWrite.get();
  const std::string text = label ? label->text() : std::string();
  std::string id;
  // An index outside the list leaves the id empty, and an empty label is then reported as showing
  // no line at all.
  if (subtitle->CurrentIndex >= 0 &&
      static_cast<size_t>(subtitle->CurrentIndex) < subtitle->strings.size()) {
    id = subtitle->strings[static_cast<size_t>(subtitle->CurrentIndex)].stringId;
  }
  if (text.empty()) {
    add("empty subtitle", visit.frame, visit.node,
        id.empty() ? "no line is shown" : fmt::format("\"{}\" shows nothing", id));
    return;
  }
  // The comparison needs a run in another language, a known string id and the English table.
  if (run_.language == "en" || id.empty() || !run_.english) return;
  auto it = run_.english->find(id);
  if (it != run_.english->end() && it->second == text) {
    add("untranslated", visit.frame, visit.node,
        fmt::format("\"{}\" shows the English text \"{}\"", id, text));
  }
}

void WalkRecorder::update(Runtime& rt) {
  if (!inStory_) return;
  const double now = rt.clock().unscaledTime();
  frames_.update(rt);
  MovieCameraAnimation* camera = frames_.camera();
  if (camera) {
    for (FrameDefinition* f : frames_.activeAt(camera->currentFramePosition)) {
      if (!f->isCurrent()) continue;
      const std::string path = f->node().path();
      // The visit goes on while node and frame number stay the same. Going through other frames
      // and back opens a new visit, with its narration to be heard again.
      if (!visit_ || visit_->node != path || visit_->frame != f->frameIndex) {
        Visit v;
        v.node = path;
        v.frame = f->frameIndex;
        v.since = now;
        v.narration = narrationOf(f->node());
        // The lines that ask for the choice are kept apart from the narration: hearing one does
        // not make the frame narrated, and after the tap it is a finding.
        if (f->IsDecisionFrame && f->DecisionFrame) {
          v.prompts.insert(f->DecisionFrame->soundId.begin(), f->DecisionFrame->soundId.end());
        }
        openVisit(std::move(v));
      }
      break;
    }
  }
  // The subtitle is read once, when the visit has lasted kSubtitleAfter; closeVisit reads those of
  // shorter visits.
  for (std::optional<Visit>* v : {&visit_, &choice_}) {
    if (*v && !(*v)->subtitleRead && now - (*v)->since >= kSubtitleAfter) readSubtitle(**v);
  }
}

// Call it once, at the end of the run: it judges what is still open, takes over the errors of the
// log and writes the last timeline line.
void WalkRecorder::finish(bool ended, const std::string& failure) {
  closeVisit();
  const double now = runtime_.clock().unscaledTime();
  result_.appSeconds = now;
  result_.ended = ended;
  for (const LogEntry& e : runtime_.log().entries()) {
    // An error logged many times with the same text gives one finding, since add drops repeats.
    if (e.level == LogLevel::Error) add("error in the log", frame_, "", e.text);
  }
  // When the caller gives no reason, the finding tells how much app time had passed instead.
  if (!ended) {
    add("stuck", frame_, "",
        failure.empty() ? fmt::format("the path does not end ({:.0f} s of app time)", now)
                        : failure);
  }
  line({{"t", now}, {"end", ended}});
}

}  // namespace nuko
