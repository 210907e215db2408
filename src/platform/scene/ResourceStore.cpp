#include "platform/scene/ResourceStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "platform/scene/JsonReader.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/OpenBeneath.h"

namespace nuko {

namespace {

// Why a content name is refused by its letters alone, or nothing.
bool contentNameRefused(std::string_view name, std::string& error) {
  if (name.empty()) {
    error = "empty content name";
    return true;
  }
  if (name.find('\0') != std::string_view::npos) {
    // The file system would see only the part before it.
    error = fmt::format("\"{}\": a content name holds no NUL character",
                        std::string_view(name.data(), name.find('\0')));
    return true;
  }
  if (name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos) {
    error = fmt::format("\"{}\": content names are relative to the content folder", name);
    return true;
  }
  // Its parts as the file system splits them (asked of every name looked
  // up: no path is built for it).
  for (size_t from = 0; from <= name.size();) {
    size_t slash = std::min(name.find('/', from), name.size());
    if (name.substr(from, slash - from) == "..") {
      error = fmt::format("\"{}\": content names may not leave the content folder", name);
      return true;
    }
    from = slash + 1;
  }
  return false;
}

}  // namespace

int ResourceStore::rootFd() const {
  if (rootFd_ < 0) rootFd_ = ::open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return rootFd_;
}

void ResourceStore::closeRoot() {
  for (auto& [folder, fd] : folders_) ::close(fd);
  folders_.clear();
  if (rootFd_ >= 0) ::close(rootFd_);
  rootFd_ = -1;
  found_.clear();
}

int ResourceStore::folderFd(std::string_view folder) const {
  int dir = rootFd();
  if (folder.empty() || dir < 0) return dir;
  if (auto it = folders_.find(folder); it != folders_.end()) return it->second;
  int fd = openBeneath(dir, folder, O_PATH | O_DIRECTORY);
  // Only a folder that is there is kept: a missing one may yet appear.
  if (fd >= 0) folders_.emplace(std::string(folder), fd);
  return fd;
}

const ResourceStore::FoundFile* ResourceStore::lookUp(std::string_view name, bool& missing) const {
  missing = false;
  if (auto it = found_.find(name); it != found_.end()) return &it->second;
  if (std::string error; contentNameRefused(name, error)) return nullptr;
  ContentShare* share = share_ && share_->root_ == root_ ? share_.get() : nullptr;
  if (share) {
    std::lock_guard<std::mutex> guard(share->lock_);
    if (auto it = share->found_.find(name); it != share->found_.end()) {
      return &found_.emplace(std::string(name), it->second).first->second;
    }
    if (share->missing_.contains(name)) {
      missing = true;
      return nullptr;
    }
  }
  // The file is looked at in its folder, opened beneath the content folder
  // once: one call, and a link in the file's own place is not followed.
  size_t slash = name.find_last_of('/');
  std::string_view folder = slash == std::string_view::npos ? "" : name.substr(0, slash);
  std::string file(slash == std::string_view::npos ? name : name.substr(slash + 1));
  int dir = folderFd(folder);
  if (dir < 0) return nullptr;
  struct stat st {};
  if (::fstatat(dir, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    missing = errno == ENOENT;
    if (share && missing) {
      std::lock_guard<std::mutex> guard(share->lock_);
      share->missing_.emplace(std::string(name), true);
    }
    return nullptr;
  }
  if (S_ISLNK(st.st_mode)) {
    // A link: the kernel follows it, refusing any way out (an absolute
    // link back inside is left to resolve()'s canonical paths, not kept).
    int fd = openBeneath(rootFd(), name, O_PATH);
    if (fd < 0) return nullptr;
    bool statted = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!statted) return nullptr;
  }
  FoundFile found{S_ISREG(st.st_mode), static_cast<uintmax_t>(st.st_size),
                  static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
  if (share) {
    std::lock_guard<std::mutex> guard(share->lock_);
    share->found_.emplace(std::string(name), found);
  }
  return &found_.emplace(std::string(name), found).first->second;
}

const ResourceStore::FoundFile* ResourceStore::find(std::string_view name) const {
  bool missing = false;
  return lookUp(name, missing);
}

std::optional<std::filesystem::path> ResourceStore::resolve(std::string_view name,
                                                            std::string& error) const {
  bool missing = false;
  if (lookUp(name, missing)) return root_ / name;
  if (contentNameRefused(name, error)) return std::nullopt;
  // Missing in a folder that is beneath: there is nothing to follow out of.
  if (missing) return root_ / std::string(name);
  return resolveByPaths(name, error);
}

std::optional<std::filesystem::path> ResourceStore::resolveByPaths(std::string_view name,
                                                                   std::string& error) const {
  std::filesystem::path rel{std::string(name)};
  // A symbolic link inside the folder could point anywhere: the file actually
  // opened must still lie inside the content folder.
  std::error_code ec;
  std::filesystem::path base = std::filesystem::weakly_canonical(root_, ec);
  std::filesystem::path full;
  if (!ec) full = std::filesystem::weakly_canonical(root_ / rel, ec);
  if (ec) {
    error = fmt::format("\"{}\": cannot be resolved: {}", name, ec.message());
    return std::nullopt;
  }
  auto [baseEnd, fullIt] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  if (baseEnd != base.end() && !(std::next(baseEnd) == base.end() && baseEnd->empty())) {
    error = fmt::format("\"{}\": links to {}, outside the content folder", name, full.string());
    return std::nullopt;
  }
  return root_ / rel;
}

bool ResourceStore::exists(std::string_view name) const {
  bool missing = false;
  if (const FoundFile* f = lookUp(name, missing)) return f->regular;
  // Not in a folder that is inside: there is no file to follow.
  if (missing) return false;
  // An absolute link back inside the folder is checked by its paths.
  std::string error;
  auto p = resolve(name, error);
  std::error_code ec;
  return p && std::filesystem::is_regular_file(*p, ec);
}

int ResourceStore::openFile(std::string_view name, std::string& error) const {
  if (contentNameRefused(name, error)) return -1;
  constexpr int kFlags = O_RDONLY | O_NONBLOCK;
  int fd = -1;
  if (int dir = rootFd(); dir >= 0) fd = openBeneath(dir, name, kFlags);
  if (fd < 0 && errno != ENOENT && errno != ENOTDIR) {
    // Refused by the kernel's lookup: an absolute link may still lead back
    // inside, and the canonical paths tell.
    auto p = resolveByPaths(name, error);
    if (!p) return -1;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(*p, ec);
    fd = ec ? -1 : ::open(full.c_str(), kFlags | O_CLOEXEC);
  }
  if (fd < 0) error = fmt::format("{}: cannot be read: {}", name, std::strerror(errno));
  return fd;
}

std::optional<std::string> ResourceStore::readBytes(std::string_view name, std::string& error,
                                                    size_t limit) const {
  ContentShare* share = share_ && share_->root_ == root_ ? share_.get() : nullptr;
  if (share) {
    std::shared_ptr<const std::string> read;
    {
      std::lock_guard<std::mutex> guard(share->lock_);
      if (auto it = share->bytes_.find(name);
          it != share->bytes_.end() && (it->second.whole || it->second.bytes->size() >= limit)) {
        read = it->second.bytes;
      }
    }
    if (read) return read->substr(0, limit);
  }
  auto data = readOwnBytes(name, error, limit);
  if (share && data) {
    auto copy = std::make_shared<const std::string>(*data);
    std::lock_guard<std::mutex> guard(share->lock_);
    ContentShare::Read& kept = share->bytes_[std::string(name)];
    // The longest read is kept: a file's head, or the whole file.
    if (!kept.bytes || copy->size() > kept.bytes->size()) {
      kept.bytes = std::move(copy);
      kept.whole = kept.bytes->size() < limit;
    }
  }
  return data;
}

std::optional<std::string> ResourceStore::readOwnBytes(std::string_view name, std::string& error,
                                                       size_t limit) const {
  int fd = openFile(name, error);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = fmt::format("{}: not a regular file", name);
    return std::nullopt;
  }
  std::string data;
  data.reserve(std::min<size_t>(limit, static_cast<size_t>(st.st_size)));
  char buf[65536];
  while (data.size() < limit) {
    ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - data.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = fmt::format("{}: cannot be read: {}", name, std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

std::optional<std::string> ResourceStore::readText(std::string_view name,
                                                   std::string& error) const {
  return readBytes(name, error);
}

std::optional<Json> ResourceStore::readJson(std::string_view name, std::string& error) const {
  auto text = readText(name, error);
  if (!text) return std::nullopt;
  return parseJson(*text, name, error);
}

namespace {

// Builds the document as the plain parser does, watching the keys of each
// object for one given twice. (The parser's callback form would do it too,
// but goes through an object's members again at each member's end: a file
// of many entries, a clip index, parses in time quadratic in their count.)
class KeyWatchingBuilder {
 public:
  explicit KeyWatchingBuilder(Json& root) : dom_(root, true) {}
  const std::string& duplicate() const { return duplicate_; }

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const std::string& s) {
    return dom_.number_float(v, s);
  }
  bool string(std::string& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) {
    keys_.emplace_back();
    return dom_.start_object(n);
  }
  bool key(std::string& k) {
    if (duplicate_.empty() && !keys_.back().insert(k).second) duplicate_ = k;
    return dom_.key(k);
  }
  bool end_object() {
    keys_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return dom_.start_array(n); }
  bool end_array() { return dom_.end_array(); }
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
    return dom_.parse_error(at, token, e);  // throws it
  }

 private:
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  // Keys seen in each object being read, innermost last.
  std::vector<std::set<std::string>> keys_;
  std::string duplicate_;
};

}  // namespace

std::optional<Json> ResourceStore::parseJson(std::string_view text, std::string_view name,
                                             std::string& error) {
  // Most of a scene's load is reading its JSON: the quick reader takes the
  // well-formed text, and the full parser all else, to tell what is wrong.
  if (Json quick; JsonReader::read(text, quick)) return quick;
  try {
    Json doc;
    KeyWatchingBuilder builder(doc);
    Json::sax_parse(text, &builder);
    if (!builder.duplicate().empty()) {
      error =
          fmt::format("{}: the key \"{}\" is given twice in one object", name, builder.duplicate());
      return std::nullopt;
    }
    return doc;
  } catch (const Json::parse_error& e) {
    error = fmt::format("{}: not valid JSON (byte {}): {}", name, e.byte, e.what());
    return std::nullopt;
  } catch (const Json::exception& e) {
    // A well-formed number the reader cannot hold (1e400) lands here.
    error = fmt::format("{}: cannot be read as JSON: {}", name, e.what());
    return std::nullopt;
  }
}

std::shared_ptr<DataAsset> ResourceStore::loadData(const std::string& name, const ClassInfo& base,
                                                   std::string& error) {
  std::string file = name.ends_with(".json") ? name : name + ".json";
  auto doc = readJson(file, error);
  if (!doc) return nullptr;
  LoadContext ctx(this, file);
  if (!doc->is_object() || !doc->contains("kind") || !(*doc)["kind"].is_string()) {
    ctx.fail("a data asset names its \"kind\"");
    error = ctx.error();
    return nullptr;
  }
  std::string kind = (*doc)["kind"].get<std::string>();
  const ClassInfo* info = ClassInfo::find(kind);
  if (!info || !info->isA(base) || !info->canCreate()) {
    LoadContext::Scope s(ctx, "kind");
    ctx.fail(fmt::format("\"{}\" is not a kind of {}", kind, base.name()));
    error = ctx.error();
    return nullptr;
  }
  std::unique_ptr<Reflected> made = info->create();
  std::shared_ptr<DataAsset> asset(static_cast<DataAsset*>(made.release()));
  if (!readFields(*asset, *doc, ctx, {"kind"})) {
    error = ctx.error();
    return nullptr;
  }
  asset->onFieldsLoaded();
  return asset;
}

}  // namespace nuko
