/*
 * Registers the collider's kind and its isTrigger field, and names a collider after its node.
 */
#include "platform/input/Collider.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {


void Collider::describe(ClassBuilder<Collider>& b) {
  b.kind("Collider");
  b.field("isTrigger", &Collider::isTrigger_);
}

const std::string& Collider::colliderName() const {
  return node().name();
}

}  // namespace nuko
