#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace nuko {

// The layout rectangle of a UI node, anchored in its parent's rectangle.
//
// All values are in the parent's units, y upwards, in 32-bit floats:
// - anchorMin / anchorMax: fractions (0..1) of the parent's rectangle where
//   the lower-left and upper-right anchors sit. Equal anchors pin the node to
//   a point; apart, they stretch it with the parent.
// - pivot: fraction of this node's own rectangle that is its origin.
// - sizeDelta: the size beyond the span between the anchors (the plain size
//   when the anchors are equal).
// - anchoredPosition: from the anchor reference point (the anchors blended by
//   the pivot) to the pivot.
// - offsetMin / offsetMax: from the lower-left anchor to the lower-left
//   corner, and from the upper-right anchor to the upper-right corner.
// - rect(): this node's rectangle in its own space (its origin is the pivot).
// - localPosition(): the pivot in the parent's space, whose origin is the
//   parent's pivot. It is the node's transform position, kept in step both
//   ways: moving the node moves the anchored position by as much.
//
// A node whose parent has no UiRect is laid out in the screen, centred on the
// parent's origin. Changing the size or pivot of a rectangle moves its
// children with it.
class UiRect : public ComponentOf<UiRect> {
 public:
  static void describe(ClassBuilder<UiRect>& b);

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s);
  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 a);
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 a);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p);
  Vec2 offsetMin() const;
  void setOffsetMin(Vec2 o);
  Vec2 offsetMax() const;
  void setOffsetMax(Vec2 o);

  Rect rect() const;
  Vec2 localPosition() const;
  // Moves the pivot to a point of the parent's space (the transform's x, y).
  void setLocalPosition(Vec2 p);

  // Writes the computed position into the node and lays out the children.
  void layout();
  // A canvas's rectangle: centred in its parent, `size` in its own units.
  void placeAsCanvas(Vec2 size);

  void onCreated() override { layout(); }

 private:
  // The parent's rectangle in the parent's space.
  Rect parentRect() const;
  Vec2 computedLocalPosition() const;
  // Writes the computed position into the node alone: a move leaves the
  // children's rectangles, and so their places in it, as they were.
  void place();
  // Takes in a move of the node's transform made behind the layout's back.
  void pullFromNode() const;

  mutable Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  // The position last written into the node; a difference is a move made
  // through the transform.
  mutable Vec2 placed_;
  mutable bool hasPlaced_ = false;
};

}  // namespace nuko
