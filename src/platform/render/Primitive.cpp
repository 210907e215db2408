/*
 * Assembles a root node from a MeshShape, taking its name from the enum table, so MeshShape::Cube
 * gives "Cube".
 */
#include "platform/render/Primitive.h"

#include "platform/input/Collider.h"
#include "platform/scene/Runtime.h"

namespace nuko {

SceneNode& createPrimitive(Runtime& runtime, MeshShape shape) {
  // Stays "Node" when the table has no entry for the shape.
  const char* name = "Node";
  for (const EnumEntry& e : enumEntries(MeshShape{})) {
    if (e.value == static_cast<int32_t>(shape)) name = e.name;
  }
  SceneNode& node = runtime.createRoot(name);
  auto& renderer = node.addComponent<SurfaceRenderer>();
  renderer.setMesh(shape);
  Material standard;
  standard.name = "Default-Material";
  renderer.setSharedMaterials({standard});
  node.addComponent<Collider>();
  return node;
}

}  // namespace nuko
