#include "host/walk/StoryWalk.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "host/children/AutoChild.h"
#include "host/session/PlayLog.h"
#include "host/walk/WalkRecorder.h"
#include "localization/Translation.h"
#include "platform/core/WorkThreads.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneLoader.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"
#include "story/SelectionClickedQuad.h"

namespace nuko {

nlohmann::ordered_json WalkFinding::toJson() const {
  return {{"kind", kind},   {"error", error},       {"story", story},
          {"path", path},   {"language", language}, {"voice", voice},
          {"frame", frame}, {"node", node},         {"detail", detail}};
}

namespace {

// A choice and what it opens: the branch nodes its `clicked` shows, and
// whether the controller returns to the decision frame afterwards.
struct Choice {
  const SceneNode* node = nullptr;
  std::vector<const SceneNode*> opens;
  bool returns = false;
};
struct Decision {
  const FrameDefinition* frame = nullptr;
  std::vector<Choice> choices;
};

bool isWithin(const SceneNode* node, const SceneNode* ancestor) {
  for (const SceneNode* n = node; n; n = n->parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

const SceneNode* findPath(const std::vector<std::unique_ptr<SceneNode>>& roots,
                          const std::string& path) {
  for (const auto& root : roots) {
    std::vector<const SceneNode*> stack{root.get()};
    while (!stack.empty()) {
      const SceneNode* n = stack.back();
      stack.pop_back();
      if (n->path() == path) return n;
      for (const auto& c : n->children()) stack.push_back(c.get());
    }
  }
  return nullptr;
}

// The branch that an "Open<X>" operation of a controller shows: its field
// "Branch_<X>", read through the controller's description.
Choice readChoice(const SelectionClickedQuad& quad,
                  const std::vector<std::unique_ptr<SceneNode>>& roots) {
  Choice c;
  c.node = &quad.node();
  for (const EventBinding& b : quad.clicked.bindings()) {
    const std::string& method = b.method.str();
    if (method.rfind("Open", 0) != 0 || method.size() <= 4) continue;
    std::vector<const Component*> targets;
    if (const Component* target = b.component.get()) {
      targets.push_back(target);
    } else if (const SceneNode* n = b.node.get()) {
      for (const auto& comp : n->components()) targets.push_back(comp.get());
    }
    for (const Component* target : targets) {
      const ClassInfo& info = target->classInfo();
      const auto* field = info.field("Branch_" + method.substr(4));
      if (!field) continue;
      Json written = field->write(*target);
      if (!written.is_string()) continue;
      if (const SceneNode* branch = findPath(roots, written.get<std::string>())) {
        c.opens.push_back(branch);
      }
      if (info.field("ReturnFrameIndex")) c.returns = true;
    }
  }
  return c;
}

struct Tree {
  std::vector<Decision> decisions;
  std::vector<const SceneNode*> branches;  // every branch a choice opens

  // The innermost opened branch around a node, or null.
  const SceneNode* branchOf(const SceneNode* node) const {
    const SceneNode* best = nullptr;
    for (const SceneNode* b : branches) {
      if (isWithin(node, b) && (!best || isWithin(b, best))) best = b;
    }
    return best;
  }
  // Decisions directly under `branch` (null: those outside every branch).
  std::vector<const Decision*> under(const SceneNode* branch) const {
    std::vector<const Decision*> out;
    for (const Decision& d : decisions) {
      if (branchOf(&d.frame->node()) == branch) out.push_back(&d);
    }
    std::sort(out.begin(), out.end(), [](const Decision* a, const Decision* b) {
      return a->frame->frameIndex < b->frame->frameIndex;
    });
    return out;
  }

  using Seq = std::vector<const SceneNode*>;

  // Every sequence of choices from a set of decisions met one after the other.
  std::vector<Seq> expand(const std::vector<const Decision*>& ds, size_t i = 0) const {
    if (i >= ds.size()) return {Seq{}};
    std::vector<Seq> here = expandOne(*ds[i]);
    std::vector<Seq> rest = expand(ds, i + 1);
    std::vector<Seq> out;
    for (const Seq& a : here) {
      for (const Seq& b : rest) {
        Seq s = a;
        s.insert(s.end(), b.begin(), b.end());
        out.push_back(std::move(s));
      }
    }
    return out;
  }

  // What follows one choice: itself, then the decisions of its branches.
  std::vector<Seq> afterChoice(const Choice& c) const {
    std::vector<const Decision*> next;
    for (const SceneNode* b : c.opens) {
      for (const Decision* d : under(b)) next.push_back(d);
    }
    std::vector<Seq> out;
    for (Seq s : expand(next)) {
      s.insert(s.begin(), c.node);
      out.push_back(std::move(s));
    }
    return out;
  }

  std::vector<Seq> expandOne(const Decision& d) const {
    const bool returns =
        std::any_of(d.choices.begin(), d.choices.end(), [](const Choice& c) { return c.returns; });
    std::vector<Seq> out;
    if (!returns) {
      for (const Choice& c : d.choices) {
        for (Seq& s : afterChoice(c)) out.push_back(std::move(s));
      }
      return out;
    }
    // The child comes back after each option: every order of them.
    std::vector<size_t> order(d.choices.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    do {
      std::vector<Seq> acc{Seq{}};
      for (size_t i : order) {
        std::vector<Seq> next;
        for (const Seq& a : acc) {
          for (const Seq& b : afterChoice(d.choices[i])) {
            Seq s = a;
            s.insert(s.end(), b.begin(), b.end());
            next.push_back(std::move(s));
          }
        }
        acc = std::move(next);
      }
      for (Seq& s : acc) out.push_back(std::move(s));
    } while (std::next_permutation(order.begin(), order.end()));
    return out;
  }
};

std::optional<WalkStory> readStory(Runtime& rt, int index, std::string& error) {
  std::string file = rt.sceneLoader().sceneFile(index, error);
  if (file.empty()) return std::nullopt;
  std::optional<Json> doc = rt.resources().readJson(file, error);
  if (!doc) return std::nullopt;
  std::vector<std::unique_ptr<SceneNode>> roots;
  if (!SceneBuilder::buildScene(*doc, file, rt.resources(), roots, error)) return std::nullopt;
  WalkStory story;
  story.index = index;
  story.name = doc->value("scene", file);
  bool hasCamera = false;
  Tree tree;
  for (const auto& root : roots) {
    if (root->getComponentInChildren<MovieCameraAnimation>(true)) hasCamera = true;
    for (FrameDefinition* f : root->getComponentsInChildren<FrameDefinition>(true)) {
      story.frames.insert(f->node().path());
      if (!f->IsDecisionFrame) continue;
      Decision d;
      d.frame = f;
      for (SelectionClickedQuad* q : f->node().getComponentsInChildren<SelectionClickedQuad>(true))
        d.choices.push_back(readChoice(*q, roots));
      tree.decisions.push_back(std::move(d));
    }
  }
  if (!hasCamera) return WalkStory{};  // not a story scene
  for (Decision& d : tree.decisions) {
    // A choice that opens nothing where its neighbours open a branch leads
    // nowhere: walking through it would only invent paths.
    const bool branches = std::any_of(d.choices.begin(), d.choices.end(),
                                      [](const Choice& c) { return !c.opens.empty(); });
    if (!branches) continue;
    for (auto c = d.choices.begin(); c != d.choices.end();) {
      if (c->opens.empty()) {
        story.deadChoices.push_back(c->node->path());
        c = d.choices.erase(c);
      } else {
        ++c;
      }
    }
  }
  for (const Decision& d : tree.decisions) {
    for (const Choice& c : d.choices) {
      tree.branches.insert(tree.branches.end(), c.opens.begin(), c.opens.end());
      if (c.returns) story.returnFrames.insert(d.frame->frameIndex);
    }
  }
  if (!story.deadChoices.empty()) {
    // The branches a controller names: those a dead choice no longer opens
    // stay branches, so that their decisions are not taken for the story's.
    std::vector<const SceneNode*> named;
    for (const auto& root : roots) {
      std::vector<const SceneNode*> stack{root.get()};
      while (!stack.empty()) {
        const SceneNode* n = stack.back();
        stack.pop_back();
        for (const auto& comp : n->components()) {
          for (const auto& field : comp->classInfo().fields()) {
            if (field.name.rfind("Branch_", 0) != 0) continue;
            Json written = field.write(*comp);
            if (!written.is_string()) continue;
            if (const SceneNode* b = findPath(roots, written.get<std::string>()))
              named.push_back(b);
          }
        }
        for (const auto& c : n->children()) stack.push_back(c.get());
      }
    }
    for (const SceneNode* b : named) {
      if (std::find(tree.branches.begin(), tree.branches.end(), b) == tree.branches.end())
        tree.branches.push_back(b);
    }
    // The branches still reached: opened from outside every branch, or from
    // a branch reached; the frames of every other branch are behind the dead
    // choices.
    std::set<const SceneNode*> reached;
    for (bool grew = true; grew;) {
      grew = false;
      for (const Decision& d : tree.decisions) {
        const SceneNode* in = tree.branchOf(&d.frame->node());
        if (in && !reached.count(in)) continue;
        for (const Choice& c : d.choices) {
          for (const SceneNode* b : c.opens) grew = reached.insert(b).second || grew;
        }
      }
    }
    for (const SceneNode* b : named) {
      if (reached.count(b)) continue;
      for (FrameDefinition* f : b->getComponentsInChildren<FrameDefinition>(true))
        story.behindDeadChoices.insert(f->node().path());
    }
  }
  for (const Tree::Seq& seq : tree.expand(tree.under(nullptr))) {
    StoryPath p;
    for (const SceneNode* n : seq) {
      p.choices.push_back(n->path());
      p.name += (p.name.empty() ? "" : " > ") + n->name();
    }
    if (p.name.empty()) p.name = "straight";
    story.paths.push_back(std::move(p));
  }
  return story;
}

// A fresh data folder for one run (its settings file), removed afterwards.
class RunFolder {
 public:
  RunFolder() {
    // In memory when the machine has such a folder: the settings file is
    // written with a sync to disk, which would otherwise pace the walk.
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
      base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "nuko-walk-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~RunFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

DeviceLanguage deviceLanguageFor(const std::string& code) {
  if (code == "en") return DeviceLanguage::English;
  const auto& codes = Translation::languageCodes();
  for (const EnumEntry& e : enumEntries(DeviceLanguage{})) {
    int32_t i = Translation::deviceLanguageIndex(e.name);
    if (i > 0 && static_cast<size_t>(i) < codes.size() && codes[static_cast<size_t>(i)] == code) {
      return static_cast<DeviceLanguage>(e.value);
    }
  }
  return DeviceLanguage::English;
}

std::optional<WalkContent> findStoryPaths(const std::string& contentDir, std::string& error) {
  WalkContent content;
  RuntimeOptions ro;
  ro.contentDir = contentDir;
  Runtime rt(ro);
  // Read as the app reads it: a pipe in its place cannot hang the walk.
  std::string why;
  std::optional<Json> read = rt.resources().readJson("manifest.json", why);
  Json manifest = read ? std::move(*read) : Json();
  if (!manifest.is_object() || !manifest.contains("scenes") || !manifest["scenes"].is_object()) {
    error = fmt::format("{}: no readable manifest.json with its scenes{}", contentDir,
                        why.empty() ? "" : " (" + why + ")");
    return std::nullopt;
  }
  std::vector<int> indices;
  for (const auto& [key, value] : manifest["scenes"].items()) {
    try {
      indices.push_back(std::stoi(key));
    } catch (const std::exception&) {
    }
  }
  std::sort(indices.begin(), indices.end());
  for (int index : indices) {
    std::optional<WalkStory> story = readStory(rt, index, error);
    if (!story) return std::nullopt;
    if (!story->paths.empty()) content.stories.push_back(std::move(*story));
  }
  std::optional<Json> table = rt.resources().readJson("resources/languages.json", error);
  if (!table) return std::nullopt;
  for (const auto& lang : table->value("Languages", Json::array())) {
    content.languages.push_back(lang.value("languageId", ""));
    if (lang.value("languageId", "") != "en") continue;
    for (const auto& e : lang.value("translations", Json::array()))
      content.english[e.value("stringId", "")] = e.value("translation", "");
  }
  return content;
}

WalkResult walkOne(const std::string& contentDir, const WalkRun& run, uint64_t seed,
                   std::shared_ptr<ContentShare> share) {
  RunFolder folder;
  RuntimeOptions ro;
  ro.contentDir = contentDir;
  ro.seed = seed;
  ro.device.language = deviceLanguageFor(run.language);
  ro.device.dataDir = folder.path();
  Runtime rt(ro);
  rt.resources().share(std::move(share));
  rt.log().setEcho(false);
  std::ostringstream discard;
  PlayLog log(discard);
  WalkRecorder& recorder = rt.system<WalkRecorder>();
  recorder.start(run);
  rt.trace().addListener([&recorder](const nlohmann::ordered_json& r) { recorder.onRecord(r); });
  AutoChildPlan plan;
  plan.stories = {run.story->index};
  plan.voice = run.voice ? "on" : "off";
  plan.choices = run.path->choices;
  AutoChild& child = rt.system<AutoChild>();
  child.start(plan, log);
  if (folder.path().empty() || !rt.openScene(0)) {
    recorder.finish(false, "the app does not start");
    return std::move(recorder.result());
  }
  // App time a path may take, by the story's own length: the child calls a
  // frame or a screen stuck after AutoChild::kStuckAfter without progress,
  // so a path that outlasts that for every frame and the screens around the
  // story (launch, main screen, wake-up) never ends.
  constexpr double kScreensAround = 10;
  const double longest =
      AutoChild::kStuckAfter * (static_cast<double>(run.story->frames.size()) + kScreensAround);
  while (!rt.quitRequested() && !child.failed() && rt.clock().unscaledTime() < longest) {
    rt.runFrame();
  }
  recorder.finish(rt.quitRequested(), child.failure());
  return std::move(recorder.result());
}

std::vector<WalkResult> walkAll(const std::string& contentDir, const std::vector<WalkRun>& runs,
                                unsigned threads, uint64_t seed,
                                const std::function<void(size_t, size_t)>& progress) {
  std::vector<WalkResult> results(runs.size());
  std::mutex lock;
  size_t done = 0;
  // The content does not change during a walk: its files are looked up and
  // read once for all the runs.
  auto share = std::make_shared<ContentShare>(contentDir);
  forEachOnThreads(runs.size(), threads, [&](size_t i) {
    // Each run has its own seed, so the result does not depend on which
    // thread plays it or on what that thread played before.
    results[i] = walkOne(contentDir, runs[i], seed + i, share);
    std::lock_guard<std::mutex> guard(lock);
    ++done;
    if (progress) progress(done, runs.size());
  });
  return results;
}

std::vector<WalkFinding> deadChoices(const WalkContent& content) {
  std::vector<WalkFinding> out;
  for (const WalkStory& story : content.stories) {
    for (const std::string& choice : story.deadChoices) {
      WalkFinding f;
      f.kind = "dead choice";
      f.story = story.index;
      f.path = "*";
      f.language = "*";
      f.voice = "*";
      f.node = choice;
      f.detail = "its clicked opens no branch";
      out.push_back(std::move(f));
    }
  }
  return out;
}

std::vector<WalkFinding> unreachedFrames(const std::vector<WalkRun>& runs,
                                         const std::vector<WalkResult>& results) {
  std::map<const WalkStory*, std::set<std::string>> reached;
  for (size_t i = 0; i < runs.size(); ++i) {
    reached[runs[i].story].insert(results[i].framesReached.begin(), results[i].framesReached.end());
  }
  std::vector<WalkFinding> out;
  for (const auto& [story, seen] : reached) {
    for (const std::string& frame : story->frames) {
      if (seen.count(frame) || story->behindDeadChoices.count(frame)) continue;
      WalkFinding f;
      f.kind = "unreached frame";
      f.story = story->index;
      f.path = "*";
      f.language = "*";
      f.voice = "*";
      f.node = frame;
      f.detail = "no path reaches this frame";
      out.push_back(std::move(f));
    }
  }
  return out;
}

}  // namespace nuko
