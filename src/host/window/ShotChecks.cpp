/*
 * Looks for faults in one drawn screen by comparing the record of what was drawn with the scene it
 * was drawn from. checkShot builds a Checker, whose constructor first works out the drawing order,
 * the colours that hide things and the controls that can be pressed; run() then goes over the
 * drawn items, the controls and, for a story frame, the story's view, picture and subtitles.
 * Measures are in window pixels, with node rectangles converted from design space through the
 * record's letterbox. The scene must not change between the drawing and the check, because
 * components, node rectangles and presses are looked up in the live scene.
 */
#include "host/window/ShotChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "app/BedtimePanel.h"
#include "localization/TrString.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/Runtime.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiMask.h"
#include "services/CheckParental.h"
#include "story/FrameDefinition.h"
#include "story/MovieCameraAnimation.h"
#include "window/DesignSpace.h"
#include "window/HitTest.h"
#include "window/Letterbox.h"

namespace nuko {

const std::vector<std::string>& shotKinds() {
  using namespace shotkind;
  // Built on the first call and kept, so the returned reference stays good; the language makes
  // this first build safe across threads.
  static const std::vector<std::string> kinds{
      kTextOutsideBox,  kTextOutsideWindow, kTextLines,      kTextBreaks,   kTextOverText,
      kTextOverControl, kTextOverCharacter, kControlOutside, kControlSmall, kControlCovered,
      kControlNoTouch,  kStretched,         kOutsideDesign,  kNoChange,     kViewSmall,
      kPictureSmall,    kSubtitleSmall,     kNotReached};
  return kinds;
}

namespace {

// Less than this much (window pixels) is rounding, not a fault.
constexpr float kSlack = 1.5f;

// A node counts as within itself, so related() also holds for a node and itself.
bool isWithinNode(const SceneNode* node, const SceneNode* ancestor) {
  for (const SceneNode* n = node; n; n = n->parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

bool related(const SceneNode* a, const SceneNode* b) {
  return isWithinNode(a, b) || isWithinNode(b, a);
}

Rect intersection(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet give a width or height of 0, never a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool overlap(Rect a, Rect b) {
  const Rect i = intersection(a, b);
  // Both sides must pass the slack: a shared strip of 100x1 px is only a touch, not an overlap.
  return i.width > kSlack && i.height > kSlack;
}

// How far `inner` stands out of `outer`, at most, in pixels.
float beyond(Rect inner, Rect outer) {
  // The largest of the four overhangs; the final 0 is the answer for a rectangle wholly inside. An
  // inner one from 90 to 130 across an outer one from 0 to 100 gives 30.
  return std::max({outer.x - inner.x, inner.x + inner.width - (outer.x + outer.width),
                   outer.y - inner.y, inner.y + inner.height - (outer.y + outer.height), 0.0f});
}

Rect unite(const std::vector<Rect>& rs) {
  if (rs.empty()) return {};
  // The extreme starting values give way to the first rectangle, whatever its place; the empty
  // list has already returned above.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Rect& r : rs) {
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.width);
    y1 = std::max(y1, r.y + r.height);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

float length(Vec2 a, Vec2 b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

std::string px(float v) {
  return fmt::format("{:.0f}", v);
}

const SceneNode& rootOf(const SceneNode& node) {
  const SceneNode* n = &node;
  while (n->parent()) n = n->parent();
  return *n;
}

// The node's rectangle's bounding box on the window.
std::optional<Rect> windowBounds(const SceneNode& node, const Letterbox& box) {
  const auto r = DesignSpace::nodeRect(node);
  if (!r) return std::nullopt;
  const DesignQuad q = DesignQuad::of(node, *r);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // All four corners are taken, so a turned node gets the upright box around it, which is larger
  // than the node itself.
  for (const Vec2& c : q.corner) {
    const Vec2 w = box.toWindow(c);
    x0 = std::min(x0, w.x);
    y0 = std::min(y0, w.y);
    x1 = std::max(x1, w.x);
    y1 = std::max(y1, w.y);
  }
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Something a child or parent can press now.
bool isControl(const SceneNode& node) {
  if (!node.activeInHierarchy() || !takesPresses(node) || !groupsAllowInput(node)) return false;
  const auto buttons = node.getComponents<ButtonControl>();
  // A node that takes presses without any ButtonControl counts as a control; where there are
  // buttons, one that is enabled and interactable is enough.
  if (buttons.empty()) return true;
  return std::any_of(buttons.begin(), buttons.end(), [](const ButtonControl* b) {
    return b->isActiveAndEnabled() && b->interactable();
  });
}

// A control of the grown-ups' corner: inside the gate or the bedtime panel,
// or the button that opens the gate.
bool isGrownUps(const SceneNode& node) {
  for (const SceneNode* n = &node; n; n = n->parent()) {
    if (n->getComponent<CheckParental>() || n->getComponent<BedtimePanel>()) return true;
  }
  for (const ButtonControl* b : node.getComponents<ButtonControl>()) {
    for (const EventBinding& e : b->onClick.bindings()) {
      const Component* target = e.component.get();
      // A binding without a component gives a null pointer, which dynamic_cast turns into null, so
      // it is passed over.
      if (dynamic_cast<const CheckParental*>(target) || dynamic_cast<const BedtimePanel*>(target))
        return true;
    }
  }
  return false;
}

// The presses a control answers: its buttons' bindings, in order.
std::vector<const EventBinding*> pressesOf(const SceneNode& node) {
  // The pointers lead into the buttons' own binding lists, so they are good only while those lists
  // stay unchanged.
  std::vector<const EventBinding*> out;
  for (const ButtonControl* b : node.getComponents<ButtonControl>()) {
    for (const EventBinding& e : b->onClick.bindings()) out.push_back(&e);
  }
  return out;
}

bool sameCall(const EventBinding& a, const EventBinding& b) {
  return a.node.get() == b.node.get() && a.component.get() == b.component.get() &&
         a.method == b.method && a.mode == b.mode && a.arg == b.arg;
}

// A control over a control it stands inside, doing what that one does (the
// play picture on a waiting frame, which moves the story on as the frame
// does): one target for the hand, as large as the outer one.
bool partOfOuterControl(const SceneNode& node, const Letterbox& box) {
  const std::vector<const EventBinding*> mine = pressesOf(node);
  // Without bindings there is nothing to compare, so the control is judged by its own size.
  if (mine.empty()) return false;
  for (const SceneNode* n = node.parent(); n; n = n->parent()) {
    // Only the nearest pressable ancestor is asked. If this node stands out of it or does
    // something else, the answer is no, even if a control further out would match.
    if (!isControl(*n)) continue;
    const auto inner = windowBounds(node, box), outerRect = windowBounds(*n, box);
    if (!inner || !outerRect || beyond(*inner, *outerRect) > kSlack) return false;
    const std::vector<const EventBinding*> outer = pressesOf(*n);
    // The bindings must match in number and order as well as in target, method and argument.
    return outer.size() == mine.size() &&
           std::equal(
               mine.begin(), mine.end(), outer.begin(),
               [](const EventBinding* a, const EventBinding* b) { return sameCall(*a, *b); });
  }
  return false;
}

// The window rectangle the masks on a node and its ancestors leave it, or
// none when they cut it all off (as the drawer and the hit test do).
std::optional<Rect> maskedBounds(const SceneNode& node, Rect bounds, const Letterbox& box) {
  for (const SceneNode* n = &node; n; n = n->parent()) {
    auto* mask = n->getComponent<UiMask>();
    // A disabled mask cuts nothing off, while an active one without a rectangle leaves nothing to
    // see. Masks are taken as upright boxes, so a turned one is treated as its bounding box.
    if (!mask || !mask->isActiveAndEnabled()) continue;
    const auto m = windowBounds(*n, box);
    if (!m) return std::nullopt;
    bounds = intersection(bounds, *m);
    if (bounds.width <= 0 || bounds.height <= 0) return std::nullopt;
  }
  return bounds;
}

// A plain colour this opaque hides what it covers: what is left shows at a
// tenth of its contrast or less (the grown-ups' panels over the main screen).
constexpr float kHidingOpacity = 0.9f;

bool isCharacter(const DrawnItem& item) {
  return item.kind != DrawnItem::Kind::Text && item.node->getComponent<AnimationController>();
}

std::string itemName(const DrawnItem& item) {
  return item.node->path();
}

class Checker {
 public:
  // The steps depend on each other: hidden() reads the drawing order and the covers, so both must
  // be complete before controls are gathered. The record and the goals are kept by reference and
  // must outlive the checker.
  Checker(Runtime& rt, const DrawRecord& record, const ShotGoals& goals)
      : rt_(rt), record_(record), goals_(goals) {
    window_ = {0, 0, static_cast<float>(record.width), static_cast<float>(record.height)};
    shorter_ = static_cast<float>(std::min(record.width, record.height));
    // Every node's place in drawing order, for what is drawn over what.
    for (size_t i = 0; i < rt.roots().size(); ++i) {
      rt.roots()[i]->walk([this](SceneNode& n) {
        // The right side is evaluated before the new entry is made, so the first node gets 0, the
        // next 1 and so on.
        order_[&n] = order_.size();
        return true;
      });
    }
    for (const DrawnItem& item : record.items) {
      // Only plain colours can be covers. A picture never counts as one, however opaque it is.
      if (item.kind == DrawnItem::Kind::Colour && item.opacity >= kHidingOpacity)
        covers_.push_back(&item);
    }
    for (const DrawnItem& item : record.items) {
      // Text items are left out here; a control drawn only as text is found by the walk below,
      // which measures its node's rectangle instead.
      if (item.kind != DrawnItem::Kind::Text && isControl(*item.node) &&
          !controlSeen_.count(item.node)) {
        // Marked before the test for hiding, so a control that is covered is not picked up again
        // by the walk over undrawn ones.
        controlSeen_[item.node] = true;
        if (!hidden(item)) controls_.push_back(&item);
      }
    }
    // A control drawn as nothing (a button whose image has no picture, under
    // its label) still takes presses where it stands.
    for (size_t i = 0; i < rt.roots().size(); ++i) {
      rt.roots()[i]->walk([this](SceneNode& n) {
        if (controlSeen_.count(&n) || !isControl(n)) return true;
        const auto r = DesignSpace::nodeRect(n);
        if (!r || r->width <= 0 || r->height <= 0) return true;
        const DesignQuad q = DesignQuad::of(n, *r);
        DrawnItem item;
        item.node = &n;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (int k = 0; k < 4; ++k) {
          // The corners keep the control's full shape while its bounds are cut down by the masks:
          // checkControl measures the size from the corners and the overhang at the window's edge
          // from the bounds.
          item.corner[k] = record_.box.toWindow(q.corner[k]);
          x0 = std::min(x0, item.corner[k].x);
          y0 = std::min(y0, item.corner[k].y);
          x1 = std::max(x1, item.corner[k].x);
          y1 = std::max(y1, item.corner[k].y);
        }
        controlSeen_[&n] = true;
        // What a mask cuts off takes no press.
        const auto seen = maskedBounds(n, {x0, y0, x1 - x0, y1 - y0}, record_.box);
        if (!seen) return true;
        item.bounds = *seen;
        if (hidden(item)) return true;
        // controls_ points at these items, and a deque leaves its elements in place when more are
        // added at the end; a vector could move them and break the pointers.
        undrawn_.push_back(std::move(item));
        controls_.push_back(&undrawn_.back());
        return true;
      });
    }
  }

  // Moves the findings out at the end, so a checker is good for one run.
  std::vector<ShotFinding> run(bool storyFrame) {
    for (size_t i = 0; i < record_.items.size(); ++i) {
      const DrawnItem& item = record_.items[i];
      if (hidden(item)) continue;
      if (item.kind == DrawnItem::Kind::Text) {
        // The index tells checkText which items were drawn before this one.
        checkText(item, i);
      } else {
        checkPicture(item);
      }
    }
    for (const DrawnItem* c : controls_) checkControl(*c);
    if (storyFrame) checkStory();
    return std::move(findings_);
  }

 private:
  void add(const char* kind, const SceneNode& node, std::string detail) {
    findings_.push_back({kind, node.path(), std::move(detail)});
  }

  // Whether a plain colour drawn later, of another part of the screen,
  // covers the item wholly and hides it (a panel over the screen).
  bool hidden(const DrawnItem& item) const {
    // A text is hidden once its letters are covered, even if its empty box reaches further.
    const Rect shown = item.kind == DrawnItem::Kind::Text && !item.letters.empty()
                           ? unite(item.letters)
                           : item.bounds;
    // Throws for a node missing from the order, so each drawn node must still hang under one of
    // the runtime's roots.
    const size_t at = order_.at(item.node);
    // A cover must come later in the drawing order and reach every edge to within the slack. A
    // colour inside the item itself, such as a button's own coloured child, does not hide it.
    return std::any_of(covers_.begin(), covers_.end(), [&](const DrawnItem* c) {
      return c->node != item.node && order_.at(c->node) > at && !isWithinNode(c->node, item.node) &&
             beyond(shown, c->bounds) <= kSlack;
    });
  }

  bool isBackground(const DrawnItem& item) {
    const SceneNode& root = rootOf(*item.node);
    if (&root == item.node) return true;
    const auto rb = windowBounds(root, record_.box);
    if (!rb) return false;
    // Only the size is compared: under a root 1000 px wide, a picture needs 980 px, and the same
    // share of the height, to count as background.
    return item.bounds.width >= rb->width * 0.98f && item.bounds.height >= rb->height * 0.98f;
  }

  // What of a drawn thing falls on the window but off the design area.
  void checkDesignArea(const DrawnItem& item, Rect drawn) {
    // Cut to the window first, so only the visible part counts. If the design area ends at 1100 in
    // a window 1200 px wide, a picture reaching 1300 is reported with 100 px, not 200.
    const Rect seen = intersection(drawn, window_);
    if (seen.width <= 0 || seen.height <= 0) return;
    const float out = beyond(seen, record_.designArea);
    if (out > kSlack) {
      add(shotkind::kOutsideDesign, *item.node,
          fmt::format("{} px of it stand beyond the design area ({}x{} px at {},{})", px(out),
                      px(record_.designArea.width), px(record_.designArea.height),
                      px(record_.designArea.x), px(record_.designArea.y)));
    }
  }

  void checkText(const DrawnItem& item, size_t index) {
    if (item.letters.empty()) return;
    const Rect letters = unite(item.letters);
    const int lines = static_cast<int>(item.letters.size());
    // The three tests of the box are a chain, so a text gets at most one of these findings: too
    // many lines first, then letters out of the box, then letters off their picture. The tests
    // after the chain run in any case.
    if (lines > item.linesHeld) {
      add(shotkind::kTextLines, *item.node,
          fmt::format("{} lines; its box holds {}", lines, item.linesHeld));
    } else if (const float out = beyond(letters, item.bounds); out > kSlack) {
      add(shotkind::kTextOutsideBox, *item.node,
          fmt::format("its letters stand {} px out of its {}x{} px box", px(out),
                      px(item.bounds.width), px(item.bounds.height)));
    } else if (const DrawnItem* panel = panelUnder(item, index); panel && offPanel(item, *panel)) {
      add(shotkind::kTextOutsideBox, *item.node,
          "its letters leave the picture they stand on, " + itemName(*panel));
    }
    checkBreaks(item);
    if (const float out = beyond(letters, window_); out > kSlack) {
      add(shotkind::kTextOutsideWindow, *item.node,
          fmt::format("its letters stand {} px out of the window", px(out)));
    }
    checkDesignArea(item, letters);
    // Letters over letters drawn before, over a control, over a character.
    for (size_t j = 0; j < index; ++j) {
      const DrawnItem& other = record_.items[j];
      if (other.node == item.node) continue;
      if (other.kind == DrawnItem::Kind::Text && !hidden(other)) {
        if (anyOverlap(item.letters, other.letters)) {
          add(shotkind::kTextOverText, *item.node, "over the text of " + itemName(other));
        }
      }
    }
    for (const DrawnItem* c : controls_) {
      // A label on its own button, or inside it, is where it belongs.
      if (related(item.node, c->node)) continue;
      if (anyOverlap(item.letters, {c->bounds})) {
        add(shotkind::kTextOverControl, *item.node, "over the control " + itemName(*c));
      }
    }
    std::map<const SceneNode*, bool> characters;
    for (const DrawnItem& other : record_.items) {
      // A character drawn as several items is reported once for each text. This loop takes all
      // items, so a character drawn after the text counts too.
      if (!isCharacter(other) || related(item.node, other.node) || characters[other.node] ||
          hidden(other))
        continue;
      if (anyOverlap(item.letters, {other.bounds})) {
        characters[other.node] = true;
        add(shotkind::kTextOverCharacter, *item.node, "over " + itemName(other));
      }
    }
  }

  // The picture a text stands on: the nearest of its ancestors drawn as a
  // picture, before it, whose rectangle holds the text's.
  const DrawnItem* panelUnder(const DrawnItem& text, size_t index) const {
    for (const SceneNode* n = text.node->parent(); n; n = n->parent()) {
      for (size_t j = 0; j < index; ++j) {
        const DrawnItem& p = record_.items[j];
        // A picture too small for the text's box is not its panel, and the search goes on
        // outwards.
        if (p.node != n || p.kind != DrawnItem::Kind::Picture || p.picture.empty()) continue;
        if (beyond(text.bounds, p.bounds) <= kSlack) return &p;
      }
    }
    return nullptr;
  }

  // Whether letters stand where the picture under them is see-through:
  // the letters' band sampled along its top, middle and bottom.
  bool offPanel(const DrawnItem& text, const DrawnItem& panel) const {
    // Without the picture's alpha there is nothing to judge by, so no fault is reported.
    if (!record_.pictures) return false;
    const AlphaMask& mask = record_.pictures->alphaMask(panel.picture);
    if (mask.alpha.empty()) return false;
    // Corner 0 is the origin, corner 1 gives the direction across and corner 3 the direction
    // upwards. Solving p = o + s * ex + t * ey for s and t also works for a turned picture. With o
    // at 0,100, ex 200,0 and ey 0,-100, the point 50,50 gives s = 0.25 and t = 0.5.
    const Vec2 o = panel.corner[0], ex = panel.corner[1] - o, ey = panel.corner[3] - o;
    const float det = ex.x * ey.y - ex.y * ey.x;
    // A panel squashed to a line has no inside, and the divisions below would fail.
    if (std::fabs(det) < 1e-6f) return false;
    auto opaqueAt = [&](Vec2 p) {
      const Vec2 d = p - o;
      const float s = (d.x * ey.y - d.y * ey.x) / det;  // across, 0..1
      const float t = (ex.x * d.y - ex.y * d.x) / det;  // upwards, 0..1
      if (s < 0 || s > 1 || t < 0 || t > 1) return false;
      const Rect& r = panel.sourceRect;
      const int x = static_cast<int>(r.x + s * r.width);
      // The source rectangle counts upwards from the bottom and the mask's rows downwards from the
      // top. In a mask 100 rows high, a height of 25 from the bottom is row 74.
      const int y = mask.height - 1 - static_cast<int>(r.y + t * r.height);
      if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return false;
      return mask.alpha[static_cast<size_t>(y) * mask.width + x] >= 128;
    };
    // A band 100 px high is sampled at 15, 50 and 85 px, at every second pixel across. One
    // see-through sample is enough for a finding.
    for (const Rect& band : text.letters) {
      for (const float fy : {0.15f, 0.5f, 0.85f}) {
        const float y = band.y + band.height * fy;
        for (float x = band.x + 1; x <= band.x + band.width - 1; x += 2) {
          if (!opaqueAt({x, y})) return true;
        }
      }
    }
    return false;
  }

  // Lines broken inside a word of a text that has spaces between its words,
  // or a last line left with one letter.
  void checkBreaks(const DrawnItem& item) {
    const auto* label = item.node->getComponent<TextLabel>();
    // A text on one line has no break to judge.
    if (!label || item.lineBytes.size() < 2) return;
    const std::string& text = label->text();
    auto space = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    // A text without any spaces, as in scripts that do not use them, may break anywhere; only its
    // last line is checked.
    const bool spaced = std::any_of(text.begin(), text.end(), space);
    for (size_t i = 0; spaced && i + 1 < item.lineBytes.size(); ++i) {
      // Byte offsets: what lies between two lines was dropped at the break. "good night" split as
      // 0-4 and 5-10 drops the space and passes; split as 0-3 and 3-10 it drops nothing, and is
      // reported as breaking "good" before "d".
      const int end = item.lineBytes[i].second, next = item.lineBytes[i + 1].first;
      bool atSpace = false;
      for (int b = end; b < next && b < static_cast<int>(text.size()); ++b)
        atSpace |= space(text[b]);
      if (!atSpace && end > 0 && next < static_cast<int>(text.size())) {
        // The word around the break, for the message.
        int from = end, to = end;
        while (from > 0 && !space(text[from - 1])) --from;
        while (to < static_cast<int>(text.size()) && !space(text[to])) ++to;
        add(shotkind::kTextBreaks, *item.node,
            fmt::format("breaks inside the word \"{}\" before \"{}\"", text.substr(from, to - from),
                        text.substr(end, to - end)));
        // One broken word is enough for a text; later breaks and the last line are not looked at.
        return;
      }
    }
    const auto [b, e] = item.lineBytes.back();
    if (e > b) {
      int letters = 0;
      // Counts UTF-8 characters by skipping continuation bytes, so a two-byte "é" is one letter.
      // Punctuation counts as well: "a." makes two.
      for (int k = b; k < e; ++k) letters += (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80;
      if (letters == 1) {
        add(shotkind::kTextBreaks, *item.node,
            fmt::format("leaves \"{}\" alone on its last line", text.substr(b, e - b)));
      }
    }
  }

  // Compares line by line, so a short last line does not claim the empty space beside it.
  static bool anyOverlap(const std::vector<Rect>& a, const std::vector<Rect>& b) {
    for (const Rect& x : a) {
      for (const Rect& y : b) {
        if (overlap(x, y)) return true;
      }
    }
    return false;
  }

  void checkPicture(const DrawnItem& item) {
    // A background may run past the design area to fill the window around it.
    if (!isBackground(item)) checkDesignArea(item, item.bounds);
    if (item.kind == DrawnItem::Kind::Tiled) return;  // repeats its texture
    // A picture its scene lets stretch.
    if (auto* image = item.node->getComponent<ImageView>();
        image && image->aspect() == ImageAspect::Stretch) {
      return;
    }
    // Measured along the picture's own sides, so turning it does not look like stretching.
    const float w = length(item.corner[0], item.corner[1]);
    const float h = length(item.corner[0], item.corner[3]);
    if (w <= 0 || h <= 0 || item.source.x <= 0 || item.source.y <= 0) return;
    // Above 1 is too wide, below 1 too tall. A 200x100 picture drawn at 300x100 gives 3 / 2 = 1.5;
    // drawn at 200x200 it gives 0.5, reported as 2.00 times as tall.
    const float change = (w / h) / (item.source.x / item.source.y);
    if (std::fabs(change - 1) > goals_.aspect) {
      add(shotkind::kStretched, *item.node,
          change > 1 ? fmt::format("drawn {:.2f} times as wide for its height as its {}x{} "
                                   "picture",
                                   change, px(item.source.x), px(item.source.y))
                     : fmt::format("drawn {:.2f} times as tall for its width as its {}x{} picture",
                                   1 / change, px(item.source.x), px(item.source.y)));
    }
  }

  void checkControl(const DrawnItem& item) {
    const SceneNode& node = *item.node;
    if (const float out = beyond(item.bounds, window_); out > kSlack) {
      add(shotkind::kControlOutside, node,
          fmt::format("{} px of it stand out of the window", px(out)));
    }
    const bool grownUp = isGrownUps(node);
    // The goal is a share of the window's shorter side: a share of 0.1 in a 1200x800 window would
    // ask for 80 px.
    const float goal = shorter_ * (grownUp ? goals_.grownUpControl : goals_.childControl);
    const float w = length(item.corner[0], item.corner[1]);
    const float h = length(item.corner[0], item.corner[3]);
    // The shorter side decides, with half a pixel let off for rounding: for a goal of 80, 79.5
    // passes. A control that only repeats the one around it is let off, since the hand has the
    // larger target.
    if (std::min(w, h) + 0.5f < goal && !partOfOuterControl(node, record_.box)) {
      add(shotkind::kControlSmall, node,
          fmt::format("{}x{} px; a {}'s control is at least {} px each way", px(w), px(h),
                      grownUp ? "grown-up" : "child", px(goal)));
    }
    // A press at its middle, as the window would take it.
    Vec2 middle{0, 0};
    for (const Vec2& c : item.corner) middle = middle + c * 0.25f;
    // No press can land outside the window, so there is nothing to try.
    if (middle.x < 0 || middle.y < 0 || middle.x >= window_.width || middle.y >= window_.height)
      return;
    // The hit test works in design space, so the window point is converted back first.
    const Vec2 design = record_.box.toDesign(middle);
    if (!record_.box.onScreen(design)) {
      add(shotkind::kControlNoTouch, node, "its middle is off the screen, where no press goes");
      return;
    }
    const PointerHit hit = hitTest(rt_, design);
    if (!hit.node) {
      add(shotkind::kControlNoTouch, node, "a press on its middle reaches nothing");
    } else if (!related(hit.node, &node)) {
      add(shotkind::kControlCovered, node, "a press on its middle reaches " + hit.node->path());
    }
  }

  const DrawnItem* drawnOf(const SceneNode* node, bool text) const {
    // The first match in drawing order; a node can have both a text item and a picture item, so
    // the caller says which one it wants.
    for (const DrawnItem& item : record_.items) {
      if (item.node == node && (item.kind == DrawnItem::Kind::Text) == text) return &item;
    }
    return nullptr;
  }

  void checkStory() {
    MovieCameraAnimation* camera = rt_.findFirst<MovieCameraAnimation>();
    if (!camera) return;
    const SceneNode& root = rootOf(camera->node());
    const auto view = windowBounds(root, record_.box);
    if (view && view->height > 0) {
      // The side on which the view would meet the window first is the one measured. A 1000x500
      // view in a 1200x800 window is wider in shape (2 against 1.5), so its width counts: 1000 /
      // 1200, or 83 %.
      const bool widthLimits = view->width / view->height >= window_.width / window_.height;
      const float share = widthLimits ? view->width / window_.width : view->height / window_.height;
      if (share < goals_.storyView) {
        add(shotkind::kViewSmall, root,
            fmt::format("{}x{} px of the {}x{} window: {:.0f} % of its {}", px(view->width),
                        px(view->height), record_.width, record_.height, share * 100,
                        widthLimits ? "width" : "height"));
      }
    }
    FrameDefinition* current = nullptr;
    for (FrameDefinition* f : rt_.findAll<FrameDefinition>()) {
      // The camera's position and the frame's own state must agree; between frames there may be no
      // match, and the checks below are then skipped.
      if (f->frameIndex == camera->currentFramePosition && f->isCurrent()) current = f;
    }
    if (!current) return;
    // The picture's share of the width is asked for only in a window wider than it is high.
    if (record_.width > record_.height) {
      if (const DrawnItem* picture = drawnOf(&current->node(), false)) {
        const float w = picture->bounds.width;
        if (w < window_.width * goals_.storyPicture) {
          add(shotkind::kPictureSmall, current->node(),
              fmt::format("{} px wide: {:.0f} % of the window's width", px(w),
                          w / window_.width * 100));
        }
      }
    }
    for (TrString* s : current->node().getComponents<TrString>()) {
      TextLabel* label = s->TextToWrite.get();
      if (!label) continue;
      const DrawnItem* text = drawnOf(&label->node(), true);
      // A subtitle that is not drawn, or has no letters, has no size to measure.
      if (!text || text->letters.empty()) continue;
      const float goal = shorter_ * goals_.subtitleCapitals;
      // A quarter of a pixel is let off for rounding: for a goal of 20 px, capitals of 19.75 px
      // pass.
      if (text->capHeight + 0.25f < goal) {
        add(shotkind::kSubtitleSmall, label->node(),
            fmt::format("capitals {:.1f} px high; at least {:.1f} px", text->capHeight, goal));
      }
    }
  }

  Runtime& rt_;
  const DrawRecord& record_;
  const ShotGoals& goals_;
  Rect window_;
  float shorter_ = 0;
  std::vector<const DrawnItem*> controls_;
  std::deque<DrawnItem> undrawn_;  // controls not drawn, as if they were
  std::map<const SceneNode*, bool> controlSeen_;
  std::map<const SceneNode*, size_t> order_;
  std::vector<const DrawnItem*> covers_;  // plain colours that hide what they cover
  std::vector<ShotFinding> findings_;
};

}  // namespace

std::vector<ShotFinding> checkShot(Runtime& runtime, const DrawRecord& record, bool storyFrame,
                                   const ShotGoals& goals) {
  // A fresh checker for each shot, so nothing found or gathered on one screen carries over to the
  // next.
  return Checker(runtime, record, goals).run(storyFrame);
}

}  // namespace nuko
