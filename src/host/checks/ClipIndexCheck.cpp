// The check of `nuko check` that the clip indexes of the content build
// ("clips.json" beside the clips) still tell the truth about their files: a
// clip the app takes from an index is not opened until it is played.

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "host/checks/ContentCheck.h"
#include "platform/media/AudioClip.h"
#include "platform/media/ClipIndex.h"
#include "platform/media/SoundFile.h"
#include "platform/scene/Runtime.h"

namespace nuko {
namespace {

// SHA-256 of a file's bytes in lower-case hex (the content build records the
// same of every clip it made); empty when the file cannot be read.
std::string fileSha256(const std::filesystem::path& path) {
  static constexpr uint32_t k[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
      0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
      0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
      0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
      0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
      0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
      0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
      0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
      0xc67178f2};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string data((std::istreambuf_iterator<char>(in)), {});
  const uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
  data.push_back(static_cast<char>(0x80));
  while (data.size() % 64 != 56) data.push_back(0);
  for (int i = 7; i >= 0; --i) data.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
  uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
  for (size_t block = 0; block < data.size(); block += 64) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      const auto* b = reinterpret_cast<const unsigned char*>(data.data() + block + 4 * i);
      w[i] = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    }
    for (int i = 16; i < 64; ++i) {
      uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      uint32_t t1 =
          hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      hh = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
  }
  std::string hex;
  for (uint32_t v : h) hex += fmt::format("{:08x}", v);
  return hex;
}

// What one stat of a file tells the check.
struct FileStat {
  bool regular = false;
  uintmax_t bytes = 0;
  int64_t modifiedNs = -1;  // nanoseconds since 1970; -1 when it cannot be read
};

FileStat statFile(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {S_ISREG(st.st_mode), static_cast<uintmax_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Whether the clip is not the file the content build hashed. A file with the
// size and modification time the build recorded when it hashed it is that
// file, unless it was written in the same tick of the file system's clock
// as the index (its time not older than the index's): only the others are
// read and hashed, as git tells a changed file from its index.
bool replacedSinceBuilt(const std::filesystem::path& path, const FileStat& now,
                        const ClipIndex::Entry& entry, int64_t indexModifiedNs) {
  if (entry.sha256.empty()) return false;
  if (entry.modifiedNs > 0 && now.modifiedNs == entry.modifiedNs && now.bytes == entry.bytes &&
      now.modifiedNs < indexModifiedNs) {
    return false;
  }
  return fileSha256(path) != entry.sha256;
}

// What is wrong with a clip its index lists, found at `path`; nothing when
// the index tells the truth. Reads through the store's confined reads only:
// safe on many threads at once.
std::optional<std::string> clipProblem(const ResourceStore& store, const std::string& name,
                                       const std::filesystem::path& path,
                                       const ClipIndex::Entry& entry, int64_t indexModified) {
  const FileStat now = statFile(path);
  if (!now.regular) return "no file " + path.string();
  // Whatever its length: another clip put in its place is heard in the
  // wrong voice or language.
  const std::string replaced =
      "the file is not the clip the content build made for it (run "
      "tools/build-content.py: it makes it again)";
  std::string error;
  std::filesystem::path extension = std::filesystem::path(name).extension();
  if (extension == ".wav" || extension == ".WAV") {
    // What the window decodes is the header, not the index: they must agree.
    const uintmax_t size = now.bytes;
    auto header = readWavHeaderOf(store, name, size, error);
    if (!header) return "cannot read " + error;
    if (replacedSinceBuilt(path, now, entry, indexModified)) return replaced;
    if (header->frames != entry.frames || header->sampleRate != entry.sampleRate ||
        header->channels != entry.channels || size != entry.bytes) {
      return fmt::format(
          "the index says {} frames at {} Hz, {} channel(s), {} bytes; the file's header says "
          "{} frames at {} Hz, {} channel(s) in {} bytes (rebuild the content)",
          entry.frames, entry.sampleRate, entry.channels, entry.bytes, header->frames,
          header->sampleRate, header->channels, size);
    }
    return std::nullopt;
  }
  auto facts = AudioClip::measureFile(path, error);
  if (!facts) return error;
  if (replacedSinceBuilt(path, now, entry, indexModified)) return replaced;
  if (facts->frames != entry.frames || facts->sampleRate != entry.sampleRate ||
      facts->channels != entry.channels || facts->bytes != entry.bytes) {
    return fmt::format(
        "the index says {} frames at {} Hz, {} channel(s), {} bytes; the file has {} frames at "
        "{} Hz, {} channel(s), {} bytes (rebuild the content)",
        entry.frames, entry.sampleRate, entry.channels, entry.bytes, facts->frames,
        facts->sampleRate, facts->channels, facts->bytes);
  }
  return std::nullopt;
}

void checkClipIndexes(Runtime& runtime, const std::vector<CheckedScene>&, CheckReport& report) {
  ResourceStore& store = runtime.resources();
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(store.root(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().filename() != ClipIndex::kFileName) continue;
    std::string folder = it->path().parent_path().lexically_relative(store.root()).generic_string();
    if (folder == ".") folder.clear();
    std::string indexName =
        folder.empty() ? ClipIndex::kFileName : folder + "/" + ClipIndex::kFileName;
    std::string error;
    auto index = store.load<ClipIndex>(folder, error);
    if (!index) {
      report.error(indexName, error);
      continue;
    }
    const int64_t indexModified = statFile(it->path()).modifiedNs;
    for (const auto& [file, why] : index->refused()) {
      report.error(fmt::format("{}: /{}", indexName, file), "the entry is left out: " + why);
    }
    struct Clip {
      std::string name;
      const ClipIndex::Entry* entry;
      std::optional<std::filesystem::path> path;
      std::optional<std::string> problem;
    };
    std::vector<Clip> clips;
    for (const auto& [file, entry] : index->entries()) {
      Clip& clip = clips.emplace_back(Clip{folder.empty() ? file : folder + "/" + file, &entry});
      // Resolved as the app resolves it: a link out of the folder is refused,
      // never opened. (The store's cache of names is for one thread.)
      clip.path = store.resolve(clip.name, error);
      if (!clip.path) clip.problem = error;
    }
    // Each clip's header read (and its file hashed where it may have been
    // replaced) on a few threads, the findings in the index's order.
    std::atomic<size_t> next{0};
    auto worker = [&] {
      for (size_t i; (i = next++) < clips.size();) {
        Clip& clip = clips[i];
        if (clip.path) {
          clip.problem = clipProblem(store, clip.name, *clip.path, *clip.entry, indexModified);
        }
      }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    for (const Clip& clip : clips) {
      if (!clip.problem) continue;
      const std::string file = folder.empty() ? clip.name : clip.name.substr(folder.size() + 1);
      report.error(fmt::format("{}: /{}", indexName, file), *clip.problem);
    }
  }
}

}  // namespace

ContentCheck clipIndexCheck() {
  return {"clip indexes", checkClipIndexes};
}

}  // namespace nuko
