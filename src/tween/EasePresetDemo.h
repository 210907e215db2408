#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// Shows one family of easing curves side by side: one sphere per curve, each
// moved 50 units along x with its curve, and the curve names in the log.
class EasePresetDemo : public ComponentOf<EasePresetDemo> {
 public:
  // A family, valued at the place of its first curve in the curve table
  // (`ET_PUNCH` excepted: punch comes after the 32 authored curves).
  enum class EaseType : int32_t {
    ET_QUAD = 0,
    ET_CUBIC = 3,
    ET_QUART = 6,
    ET_QUINT = 9,
    ET_SINE = 12,
    ET_EXPO = 15,
    ET_CIRC = 18,
    ET_LINEAR = 21,
    ET_SPRING = 22,
    ET_BOUNCE = 23,
    ET_BACK = 26,
    ET_ELASTIC = 29,
    ET_PUNCH = 30,
  };
  enum class LoopType : int32_t { LT_NONE = 0, LT_LOOP = 1, LT_PINGPONG = 2 };
  friend std::span<const EnumEntry> enumEntries(EaseType);
  friend std::span<const EnumEntry> enumEntries(LoopType);

  EaseType m_EaseType = EaseType::ET_QUAD;
  LoopType m_LoopType = LoopType::LT_NONE;
  float m_TimeToFinish = 0;

  EasePresetDemo();
  static void describe(ClassBuilder<EasePresetDemo>& b);

  void onFirstFrame() override;

  // The curve names of a family, in the order its spheres take them.
  std::vector<std::string> curvesOf(EaseType family) const;
  const std::vector<Ref<SceneNode>>& spheres() const { return spheres_; }

 private:
  std::array<std::string, 33> NamesEase;
  std::array<std::string, 3> NameLoop;
  std::vector<Ref<SceneNode>> spheres_;
};

}  // namespace nuko
