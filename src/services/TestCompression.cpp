#include "services/TestCompression.h"

namespace nuko {

const bool kTestCompressionRegistered = registerKind<TestCompression>();

void TestCompression::describe(ClassBuilder<TestCompression>& b) {
  b.kind("TestCompression");
}

}  // namespace nuko
