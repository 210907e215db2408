#pragma once

#include <string>

#include "platform/render/SurfaceRenderer.h"

namespace nuko {

class Runtime;
class SceneNode;

// Builds a ready-made shape: a new root node named after the shape
// ("Sphere"), carrying a SurfaceRenderer with that mesh and the default
// material, and a Collider.
SceneNode& createPrimitive(Runtime& runtime, MeshShape shape);

}  // namespace nuko
