/*
 * Keeps two material lists, the authored shared_ and the node's own_, and fills the second from
 * the first on demand. The described fields cover shared_, not the copies.
 */
#include "platform/render/SurfaceRenderer.h"

#include <array>

#include "platform/scene/FieldCodec.h"

namespace nuko {


namespace {
constexpr std::array kShapes{
    EnumEntry{"None", static_cast<int32_t>(MeshShape::None)},
    EnumEntry{"Quad", static_cast<int32_t>(MeshShape::Quad)},
    EnumEntry{"Cube", static_cast<int32_t>(MeshShape::Cube)},
    EnumEntry{"Sphere", static_cast<int32_t>(MeshShape::Sphere)},
};
}  // namespace

std::span<const EnumEntry> enumEntries(MeshShape) {
  return kShapes;
}

void SurfaceRenderer::describe(ClassBuilder<SurfaceRenderer>& b) {
  b.kind("SurfaceRenderer");
  b.field("mesh", &SurfaceRenderer::mesh_);
  b.field("materials", &SurfaceRenderer::shared_);
}

std::vector<Material>& SurfaceRenderer::materials() {
  // An empty own_ could not tell this, since shared_ may be empty too.
  if (!copied_) {
    own_ = shared_;
    for (Material& m : own_) m.name += kInstanceSuffix;
    copied_ = true;
  }
  return own_;
}

void SurfaceRenderer::setSharedMaterials(std::vector<Material> materials) {
  shared_ = std::move(materials);
  // The next materials() call copies the new list; references to the old copies' elements go
  // stale.
  copied_ = false;
  own_.clear();
}

}  // namespace nuko
