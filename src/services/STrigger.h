#pragma once

#include <span>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/SceneEvent.h"

namespace nuko {

// What a trigger volume is for.
enum class CollisionType { Create = 0, Dissapear = 1 };
std::span<const EnumEntry> enumEntries(CollisionType);

// Which kind of piece of the scrolling world a trigger belongs to.
enum class TypePieceCreate { TPC_TERRAIN = 0, TPC_PARALLAX = 1, TPC_PARALLAX2 = 2 };
std::span<const EnumEntry> enumEntries(TypePieceCreate);

// Raised with what to do and which kind of piece it concerns.
class MyTrigger : public SceneEvent<CollisionType, TypePieceCreate> {};

// Raises `m_Trigger` when a marker collider enters its trigger volume: a
// `Create` trigger on "ColliderRight", a `Dissapear` trigger on
// "ColliderLeft"; any other collider, or a marker of the other kind, is
// ignored.
class STrigger : public ComponentOf<STrigger> {
 public:
  static void describe(ClassBuilder<STrigger>& b);

  static constexpr const char* m_CollRight = "ColliderRight";
  static constexpr const char* m_CollLeft = "ColliderLeft";

  CollisionType m_CollType = CollisionType::Create;
  MyTrigger m_Trigger;
  TypePieceCreate m_TypePiece = TypePieceCreate::TPC_TERRAIN;

  CollisionType getType() const { return m_CollType; }
  void setTypePiece(TypePieceCreate type) { m_TypePiece = type; }

  void onColliderEntered(const ColliderContact& collisionInfo) override;
};

}  // namespace nuko
