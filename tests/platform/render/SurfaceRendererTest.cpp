/*
 * Writes a small scene into a temporary directory, opens it and checks that a material edited
 * through one renderer does not show up in another built from the same description. The same
 * runtime then makes a sphere primitive, whose name, mesh and collider are checked.
 */
#include <gtest/gtest.h>

#include "platform/input/Collider.h"
#include "platform/render/Primitive.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

TEST(SurfaceRendererTest, EachNodeChangesOnlyItsOwnMaterialCopies) {
  TempDir content;
  content.writeJson("textures/strip.json", {{"size", {512, 128}}});
  content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/s.json"}}}});
  nlohmann::json renderer = {
      {"kind", "SurfaceRenderer"},
      {"mesh", "Quad"},
      {"materials",
       {{{"name", "Strip"},
         {"mainTexture", "textures/strip"},
         {"textures", {{{"property", "_MainTex"}, {"scale", {0.25, 1}}}}}}}}};
  // Both nodes carry the identical renderer description, so a later difference between A and B can
  // only come from the edit made on A.
  content.writeJson("scenes/s.json", {{"nodes",
                                       {{{"name", "A"}, {"components", {renderer}}},
                                        {{"name", "B"}, {"components", {renderer}}}}}});
  Runtime rt({content.path()});
  ASSERT_TRUE(rt.openScene(0));
  auto& a = *rt.find("A")->getComponent<SurfaceRenderer>();
  auto& b = *rt.find("B")->getComponent<SurfaceRenderer>();
  ASSERT_EQ(a.materials().size(), 1u);
  // The reference must stay good across later calls: materials() is called again below and has to
  // return this same copy, not a fresh one, or the new offset would be lost. The shared material
  // keeps its plain name, without the suffix.
  Material& mine = a.materials()[0];
  EXPECT_EQ(mine.name, "Strip (Instance)");
  ASSERT_TRUE(mine.mainTexture);
  EXPECT_EQ(mine.mainTexture->width(), 512);
  EXPECT_EQ(mine.textureScale("_MainTex"), (Vec2{0.25f, 1}));
  mine.setTextureOffset("_MainTex", {0.5f, 0});
  EXPECT_EQ(a.materials()[0].textureOffset("_MainTex"), (Vec2{0.5f, 0}));
  EXPECT_EQ(b.materials()[0].textureOffset("_MainTex"), (Vec2{0, 0}));
  EXPECT_EQ(a.sharedMaterials()[0].name, "Strip");

  SceneNode& sphere = createPrimitive(rt, MeshShape::Sphere);
  EXPECT_EQ(sphere.name(), "Sphere");
  ASSERT_TRUE(sphere.getComponent<SurfaceRenderer>());
  EXPECT_EQ(sphere.getComponent<SurfaceRenderer>()->mesh(), MeshShape::Sphere);
  EXPECT_TRUE(sphere.getComponent<Collider>());
  EXPECT_EQ(rt.find("Sphere"), &sphere);
}

}  // namespace
}  // namespace nuko::test
