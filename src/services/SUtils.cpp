/*
 * Offers a shared service that classifies the screen by size and draws weighted random indices. It
 * keeps no state between calls beyond the instance reference; screen and random source are read
 * from the runtime each time.
 */
#include "services/SUtils.h"

#include <algorithm>
#include <limits>

#include "platform/scene/Runtime.h"

namespace nuko {


thread_local Ref<SUtils> SUtils::instance;
void SUtils::resetProcessState() { instance.reset(); }

namespace {

struct DeviceTypeRow {
  float minWidth;
  float minHeight;
  TypeDevice type;
};
// Tried in order; sizes in layout units of 1/160 inch.
constexpr DeviceTypeRow kDeviceTypes[] = {
    {728, 90, TypeDevice::TD_Tablet},
    {320, 50, TypeDevice::TD_Smartphone},
};

}  // namespace

void SUtils::describe(ClassBuilder<SUtils>& b) {
  b.kind("SUtils");
}

SUtils& SUtils::GetInstance() {
  SUtils* current = instance.get();
  if (current && !current->node().destroyPending()) return *current;
  SceneNode& node = Runtime::current().createRoot("SUtils");
  node.keepAcrossScenes();
  auto& service = node.addComponent<SUtils>();
  instance = &service;
  return service;
}

TypeDevice SUtils::getTypeDevice() const {
  const Device& device = runtime().device();
  const float scale = device.screen.dpi / 160.0f;
  const auto width = static_cast<float>(device.screen.width);
  const auto height = static_cast<float>(device.screen.height);
  // The larger row has to come first, because a tablet-sized screen meets the smartphone minimum
  // too. At 320 dpi the scale is 2, so a tablet needs 1456 x 180 pixels; 1080 x 1920 fails that on
  // width and matches the smartphone's 640 x 100.
  for (const DeviceTypeRow& row : kDeviceTypes) {
    if (width >= scale * row.minWidth && height >= scale * row.minHeight) return row.type;
  }
  return TypeDevice::TD_Tablet;
}

int32_t SUtils::getRandomIndex(const std::vector<int32_t>& weight) const {
  // Summed in 64 bits: many large weights would overflow 32.
  int64_t total = 0;
  for (int32_t w : weight) total += std::max(w, 0);
  if (total == 0) return 0;
  Random& random = runtime().random();
  int64_t r = total <= std::numeric_limits<int32_t>::max()
                  ? random.range(0, static_cast<int32_t>(total))
                  : static_cast<int64_t>(random.next() % static_cast<uint64_t>(total));
  int64_t sum = 0;
  for (size_t i = 0; i < weight.size(); ++i) {
    sum += std::max(weight[i], 0);
    // The strict comparison keeps zero weights from being picked: for {2, 0, 3} the sums are 2, 2,
    // 5, so r of 0 or 1 gives index 0 and 2 to 4 gives index 2.
    if (sum > r) return static_cast<int32_t>(i);
  }
  return 0;
}

}  // namespace nuko
