#pragma once

#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace nuko {

enum class MeshShape { None, Quad, Cube, Sphere };
std::span<const EnumEntry> enumEntries(MeshShape);

// Draws its node's mesh with materials. The authored materials are shared by
// every node that names them; the first use of `materials()` gives this node
// its own copies, named "<name> (Instance)", so that changing one (its
// texture offset, say) changes this node only. Data only for now.
class SurfaceRenderer : public ComponentOf<SurfaceRenderer> {
 public:
  static constexpr const char* kInstanceSuffix = " (Instance)";
  static void describe(ClassBuilder<SurfaceRenderer>& b);

  MeshShape mesh() const { return mesh_; }
  void setMesh(MeshShape shape) { mesh_ = shape; }

  // The node's own copies.
  std::vector<Material>& materials();
  // The materials as authored (shared), without making copies.
  const std::vector<Material>& sharedMaterials() const { return shared_; }
  void setSharedMaterials(std::vector<Material> materials);

 private:
  MeshShape mesh_ = MeshShape::None;
  std::vector<Material> shared_;
  std::vector<Material> own_;
  bool copied_ = false;
};

}  // namespace nuko
