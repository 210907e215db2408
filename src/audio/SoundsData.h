#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/AudioClip.h"
#include "platform/scene/Asset.h"

namespace nuko {

// One entry of a sound bank.
struct soundInfo {
  std::string name;  // a label for authors; lookups do not use it
  std::shared_ptr<const AudioClip> audio;
  static void describe(RecordBuilder<soundInfo>& b);
};

// A sound bank: clips by position. Position 0 is never played.
class SoundsData : public DataAssetOf<SoundsData> {
 public:
  std::vector<soundInfo> sounds;

  static void describe(ClassBuilder<SoundsData>& b);
  // The clip at `index` for 1 <= index < count, else none.
  std::shared_ptr<const AudioClip> getAudioClip(int32_t index) const;
};

}  // namespace nuko
