/*
 * Registers the component's kind name and describes no fields.
 */
#include "services/TestCompression.h"

namespace nuko {


void TestCompression::describe(ClassBuilder<TestCompression>& b) {
  b.kind("TestCompression");
}

}  // namespace nuko
