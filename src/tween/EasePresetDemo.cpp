/*
 * Shows a family of curves by turning it into curve names and starting one moving sphere per name
 * on the first frame. The constructor fills the name tables, and the enum values serve as indices
 * into them, so the order of those tables must match the enums.
 */
#include "tween/EasePresetDemo.h"

#include "platform/render/Primitive.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"
#include "tween/TweenNames.h"
#include "tween/TweenRequest.h"
#include "tween/ValueTweenRequest.h"

namespace nuko {


namespace {

constexpr EnumEntry kFamilies[] = {
    {"ET_QUAD", 0},  {"ET_CUBIC", 3},    {"ET_QUART", 6},   {"ET_QUINT", 9},   {"ET_SINE", 12},
    {"ET_EXPO", 15}, {"ET_CIRC", 18},    {"ET_LINEAR", 21}, {"ET_SPRING", 22}, {"ET_BOUNCE", 23},
    {"ET_BACK", 26}, {"ET_ELASTIC", 29}, {"ET_PUNCH", 30},
};
constexpr EnumEntry kLoops[] = {{"LT_NONE", 0}, {"LT_LOOP", 1}, {"LT_PINGPONG", 2}};

// Where "punch" stands in the name table: after the 32 authored curves.
constexpr size_t kPunchIndex = 32;

}  // namespace

std::span<const EnumEntry> enumEntries(EasePresetDemo::EaseType) {
  return kFamilies;
}
std::span<const EnumEntry> enumEntries(EasePresetDemo::LoopType) {
  return kLoops;
}

EasePresetDemo::EasePresetDemo() {
  for (size_t i = 0; i < TweenNames::easeTypes.size(); ++i) {
    NamesEase[i] = TweenNames::easeTypes[i];
  }
  // Set after the loop, so this slot holds "punch" whatever the table supplied.
  NamesEase[kPunchIndex] = "punch";
  for (size_t i = 0; i < TweenNames::loopTypes.size(); ++i) NameLoop[i] = TweenNames::loopTypes[i];
}

void EasePresetDemo::describe(ClassBuilder<EasePresetDemo>& b) {
  b.kind("EasePresetDemo");
  b.field("m_EaseType", &EasePresetDemo::m_EaseType);
  b.field("m_LoopType", &EasePresetDemo::m_LoopType);
  b.field("m_TimeToFinish", &EasePresetDemo::m_TimeToFinish);
}

std::vector<std::string> EasePresetDemo::curvesOf(EaseType family) const {
  // The family's value is the index of its first curve: ET_CUBIC is 3 and takes entries 3, 4 and
  // 5.
  const auto first = static_cast<size_t>(family);
  switch (family) {
    case EaseType::ET_LINEAR:
    case EaseType::ET_SPRING:
      return {NamesEase[first]};
    case EaseType::ET_PUNCH:
      // ET_PUNCH is 30, which lies inside the elastic entries 29 to 31, so its value cannot be
      // used as an index here.
      return {NamesEase[kPunchIndex]};
    default:
      // The last family of three, ET_ELASTIC, reaches 29 + 2 = 31 and still passes.
      if (first + 2 >= kPunchIndex) return {};  // not a family (a cast in code)
      return {NamesEase[first], NamesEase[first + 1], NamesEase[first + 2]};
  }
}

void EasePresetDemo::onFirstFrame() {
  const std::vector<std::string> curves = curvesOf(m_EaseType);
  const auto loop = static_cast<size_t>(m_LoopType);
  // A loop value outside the table falls back to the first name.
  const std::string& loopName = loop < NameLoop.size() ? NameLoop[loop] : NameLoop[0];
  spheres_.assign(curves.size(), nullptr);
  for (size_t i = 0; i < curves.size(); ++i) {
    SceneNode& sphere = createPrimitive(runtime(), MeshShape::Sphere);
    spheres_[i] = sphere;
    // Spheres stack 2 units apart (y = 0, 2, 4) and start at x = -25, so the move by 50 ends at x
    // = 25.
    sphere.setPosition({-25, 2.0f * static_cast<float>(i), 10});
    TweenRequest r;
    r.set(TweenNames::amount, Vec3{50, 0, 0});
    r.set(TweenNames::time, m_TimeToFinish);
    r.set(TweenNames::loopType, loopName);
    r.set(TweenNames::easeType, curves[i]);
    tweenEngineOf(sphere).startMoveBy(sphere, r);
    runtime().log().info("Ease Type " + curves[i]);
  }
}

}  // namespace nuko
