#pragma once

#include "platform/scene/Component.h"

namespace nuko {

// Kept so that scenes naming it still load; it has no fields and does
// nothing.
class TestCompression : public ComponentOf<TestCompression> {
 public:
  static void describe(ClassBuilder<TestCompression>& b);
};

}  // namespace nuko
