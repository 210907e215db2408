// The host's lists come from its registration function alone, in the order
// it names them, and stay the same when it is called again.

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

TEST(HostCommandsTest, RegisteringAgainKeepsTheListsAsTheyWere) {
  const std::vector<std::string> commands = commandNames();
  const std::vector<std::string> checks = checkNames();
  const size_t kinds = ClassInfo::all().size();
  ASSERT_FALSE(commands.empty());
  ASSERT_FALSE(checks.empty());
  // The registration function's order, not the linker's: the commands as
  // registerHostCommands() names them.
  EXPECT_EQ(commands.front(), "check");
  EXPECT_EQ(commands.back(), "walk");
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
