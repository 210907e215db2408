// The floor of a cold start: a program that does nothing, linked to fmt and
// the C++ library only, as the headless commands could be at best.

#include <fmt/format.h>

#include <string>

int main(int argc, char** argv) {
  // Used, so the linker keeps both libraries.
  std::string said = fmt::format("{}", argc > 1 ? argv[1] : "");
  return said.size() > 4096 ? 1 : 0;
}
