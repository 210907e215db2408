// The host's lists come from its registration function alone: in the order
// it names them, whatever the order the objects were linked in, and the same
// after registering again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppTypes.h"
#include "host/checks/ContentCheck.h"
#include "host/commands/HostCommand.h"
#include "host/commands/HostCommands.h"
#include "platform/scene/Reflection.h"
#include "platform/types/RuntimeTypes.h"

namespace nuko::test {
namespace {

std::vector<std::string> commandNames() {
  std::vector<std::string> out;
  for (const HostCommand& c : hostCommands()) out.push_back(c.name);
  return out;
}

std::vector<std::string> checkNames() {
  std::vector<std::string> out;
  for (const ContentCheck& c : contentChecks()) out.push_back(c.name);
  return out;
}

TEST(HostCommandsTest, ListsAreInTheOrderOfRegistrationAndRegisteringAgainAddsNothing) {
  const std::vector<std::string> commands = {"check", "components", "curves", "open",
                                             "play",  "run",        "walk"};
  const std::vector<std::string> checks = {"clip indexes",  "cues",  "pictures",
                                           "story buttons", "texts", "voices"};
  const size_t kinds = ClassInfo::all().size();
  EXPECT_EQ(commandNames(), commands);
  EXPECT_EQ(checkNames(), checks);
  registerRuntimeTypes();
  registerAppTypes();
  registerHostCommands();
  EXPECT_EQ(commandNames(), commands);
  EXPECT_EQ(checkNames(), checks);
  EXPECT_EQ(ClassInfo::all().size(), kinds);
}

TEST(HostCommandsTest, EveryLayerNamesItsKindsBeforeAnyCodeUsesThem) {
  // A kind of each layer that no test code refers to by type before scenes
  // name it.
  for (const char* kind : {"SurfaceRenderer", "PointerEventRelay", "EasePresetDemo",
                           "TestCompression", "PiratesCircleMark", "DontRemove"}) {
    EXPECT_NE(ClassInfo::find(kind), nullptr) << kind;
  }
}

}  // namespace
}  // namespace nuko::test
