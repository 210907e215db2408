#pragma once

#include "platform/scene/Component.h"

namespace nuko {

// A node's collision shape. A plain collider takes pointer presses (its
// node's components get onPointerDown); a trigger volume notices other
// colliders entering it (its node's components get onColliderEntered with
// the entering collider's name, which is its node's name). The headless host
// has no geometry: the input script says what touches what.
class Collider : public ComponentOf<Collider> {
 public:
  static void describe(ClassBuilder<Collider>& b);

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool on) { isTrigger_ = on; }
  // The collider's name, as a trigger is told it.
  const std::string& colliderName() const;

 private:
  bool isTrigger_ = false;
};

}  // namespace nuko
