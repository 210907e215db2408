/*
 * Turns anchors, pivot, size and anchored position into a rectangle and a node position.
 * Rectangles are not stored: rect() asks the parent's rect() in turn, up to a node whose parent
 * has no UiRect, which uses the screen. The node's transform can also be moved directly, so
 * pullFromNode() takes such a move in before the anchored position is read or changed, and place()
 * writes the result back. Changes of size, anchors or pivot go through layout() to reach the
 * children, while a plain move needs only place().
 */
#include "platform/ui/UiRect.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

void UiRect::describe(ClassBuilder<UiRect>& b) {
  b.kind("UiRect");
  b.field("anchoredPosition", &UiRect::anchoredPosition_);
  b.field("sizeDelta", &UiRect::sizeDelta_);
  b.field("anchorMin", &UiRect::anchorMin_);
  b.field("anchorMax", &UiRect::anchorMax_);
  b.field("pivot", &UiRect::pivot_);
}

Rect UiRect::parentRect() const {
  SceneNode* parent = node().parent();
  if (parent) {
    if (auto* p = parent->getComponent<UiRect>()) return p->rect();
  }
  Runtime* rt = node().runtime() ? node().runtime() : Runtime::currentOrNull();
  if (!rt) return {};
  auto w = static_cast<float>(rt->device().screen.width);
  auto h = static_cast<float>(rt->device().screen.height);
  // Centred on the origin: a 1080x1920 screen gives x from -540 to 540 and y from -960 to 960.
  return {-0.5f * w, -0.5f * h, w, h};
}

Rect UiRect::rect() const {
  Rect p = parentRect();
  // With anchors at 0 and 1 in a parent 1080 wide, a sizeDelta of -40 gives a width of 1040, 20
  // less on each side with a centred pivot.
  float w = p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vec2 UiRect::computedLocalPosition() const {
  Rect p = parentRect();
  float ax = lerp(anchorMin_.x, anchorMax_.x, pivot_.x);
  float ay = lerp(anchorMin_.y, anchorMax_.y, pivot_.y);
  return {p.x + p.width * ax + anchoredPosition_.x, p.y + p.height * ay + anchoredPosition_.y};
}

void UiRect::pullFromNode() const {
  // Before the first place() the node's position says nothing about the layout, so the anchored
  // position stands as it was set.
  if (!hasPlaced_) return;
  Vec3 now = node().localPosition();
  if (now.x == placed_.x && now.y == placed_.y) return;
  // Placed at x 10 and since moved to 25, the node adds 15 to the anchored position.
  anchoredPosition_.x += now.x - placed_.x;
  anchoredPosition_.y += now.y - placed_.y;
  placed_ = {now.x, now.y};
}

Vec2 UiRect::anchoredPosition() const {
  pullFromNode();
  return anchoredPosition_;
}

Vec2 UiRect::localPosition() const {
  pullFromNode();
  return computedLocalPosition();
}

Vec2 UiRect::offsetMin() const {
  pullFromNode();
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x,
          anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vec2 UiRect::offsetMax() const {
  pullFromNode();
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x),
          anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}

void UiRect::setAnchoredPosition(Vec2 p) {
  pullFromNode();
  anchoredPosition_ = p;
  place();
}

void UiRect::setSizeDelta(Vec2 s) {
  pullFromNode();
  sizeDelta_ = s;
  layout();
}

void UiRect::setAnchorMin(Vec2 a) {
  pullFromNode();
  anchorMin_ = a;
  layout();
}

void UiRect::setAnchorMax(Vec2 a) {
  pullFromNode();
  anchorMax_ = a;
  layout();
}

void UiRect::setPivot(Vec2 p) {
  pullFromNode();
  pivot_ = p;
  layout();
}

// The opposite corner stays where it is.
void UiRect::setOffsetMin(Vec2 o) {
  // The corner to keep is read before the size changes. With a centred pivot and offsets -50 and
  // 50, a new minimum of -30 gives size 80 and anchored position 10, so the maximum is still 10 +
  // 40 = 50.
  Vec2 max = offsetMax();
  sizeDelta_ = max - o;
  anchoredPosition_ = {o.x + sizeDelta_.x * pivot_.x, o.y + sizeDelta_.y * pivot_.y};
  layout();
}

void UiRect::setOffsetMax(Vec2 o) {
  Vec2 min = offsetMin();
  sizeDelta_ = o - min;
  anchoredPosition_ = {min.x + sizeDelta_.x * pivot_.x, min.y + sizeDelta_.y * pivot_.y};
  layout();
}

void UiRect::setLocalPosition(Vec2 p) {
  pullFromNode();
  Vec2 now = computedLocalPosition();
  anchoredPosition_ = anchoredPosition_ + (p - now);
  place();
}

void UiRect::placeAsCanvas(Vec2 size) {
  pullFromNode();
  anchorMin_ = anchorMax_ = pivot_ = {0.5f, 0.5f};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = size;
  layout();
}

void UiRect::place() {
  pullFromNode();
  Vec2 p = computedLocalPosition();
  Vec3 now = node().localPosition();
  // z is passed through, since the layout governs only x and y.
  node().setLocalPosition({p.x, p.y, now.z});
  placed_ = p;
  hasPlaced_ = true;
}

void UiRect::layout() {
  // The node goes first, then each child that has a UiRect does the same for its own children.
  place();
  for (const auto& child : node().children()) {
    if (auto* r = child->getComponent<UiRect>()) r->layout();
  }
}

}  // namespace nuko
