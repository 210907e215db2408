/*
 * Filters collider contacts by marker name and the trigger's own type, then raises `m_Trigger`
 * with that type and the piece kind. The piece kind is not a described field: it stays at terrain
 * until `setTypePiece` is called, so that call has to come before the first contact.
 */
#include "services/STrigger.h"

#include <array>

#include "platform/scene/FieldCodec.h"

namespace nuko {


std::span<const EnumEntry> enumEntries(CollisionType) {
  static constexpr std::array<EnumEntry, 2> kEntries{{{"Create", 0}, {"Dissapear", 1}}};
  return kEntries;
}

std::span<const EnumEntry> enumEntries(TypePieceCreate) {
  static constexpr std::array<EnumEntry, 3> kEntries{
      {{"TPC_TERRAIN", 0}, {"TPC_PARALLAX", 1}, {"TPC_PARALLAX2", 2}}};
  return kEntries;
}

void STrigger::describe(ClassBuilder<STrigger>& b) {
  b.kind("STrigger");
  b.field("m_CollType", &STrigger::m_CollType);
  b.field("m_Trigger", &STrigger::m_Trigger);
  b.method<&STrigger::getType>("getType");
  b.method<&STrigger::setTypePiece>("setTypePiece");
}

// Name and type must both match, so one contact raises the event at most once.
void STrigger::onColliderEntered(const ColliderContact& collisionInfo) {
  if (collisionInfo.name == m_CollRight && m_CollType == CollisionType::Create) {
    m_Trigger.invoke(CollisionType::Create, m_TypePiece);
  } else if (collisionInfo.name == m_CollLeft && m_CollType == CollisionType::Dissapear) {
    m_Trigger.invoke(CollisionType::Dissapear, m_TypePiece);
  }
}

}  // namespace nuko
