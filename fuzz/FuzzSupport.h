#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nuko::fuzz {

struct FuzzFailure : std::logic_error {
  using std::logic_error::logic_error;
};

// Throws FuzzFailure with `what` unless `ok`.
void expect(bool ok, const std::string& what);

inline std::string_view bytesOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The source tree: its content/ and tests/data/ back the targets that need
// a whole app.
std::filesystem::path sourceDir();

// A private folder of this process, emptied on each call, removed at exit.
std::filesystem::path freshScratchFolder(const std::string& name);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace nuko::fuzz
