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

#include "platform/scene/LoadContext.h"

namespace nuko {

std::optional<std::filesystem::path> ResourceStore::resolve(std::string_view name,
                                                            std::string& error) const {
  if (name.empty()) {
    error = "empty content name";
    return std::nullopt;
  }
  if (name.find('\0') != std::string_view::npos) {
    // The file system would see only the part before it.
    error = fmt::format("\"{}\": a content name holds no NUL character",
                        std::string_view(name.data(), name.find('\0')));
    return std::nullopt;
  }
  std::filesystem::path rel{std::string(name)};
  if (rel.is_absolute() || name.front() == '/' || name.front() == '\\' ||
      name.find(':') != std::string_view::npos) {
    error = fmt::format("\"{}\": content names are relative to the content folder", name);
    return std::nullopt;
  }
  for (const auto& part : rel) {
    if (part == "..") {
      error = fmt::format("\"{}\": content names may not leave the content folder", name);
      return std::nullopt;
    }
  }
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
  std::string error;
  auto p = resolve(name, error);
  std::error_code ec;
  return p && std::filesystem::is_regular_file(*p, ec);
}

std::optional<std::string> ResourceStore::readBytes(std::string_view name, std::string& error,
                                                    size_t limit) const {
  auto p = resolve(name, error);
  if (!p) return std::nullopt;
  int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = fmt::format("{}: cannot be read: {}", name, std::strerror(errno));
    return std::nullopt;
  }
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

std::optional<Json> ResourceStore::parseJson(std::string_view text, std::string_view name,
                                             std::string& error) {
  // Keys seen in each object being read, innermost last.
  std::vector<std::set<std::string>> keys;
  std::string duplicate;
  auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) {
      keys.emplace_back();
    } else if (event == Json::parse_event_t::object_end) {
      keys.pop_back();
    } else if (event == Json::parse_event_t::key && !keys.empty() && duplicate.empty() &&
               !keys.back().insert(parsed.get<std::string>()).second) {
      duplicate = parsed.get<std::string>();
    }
    return true;
  };
  try {
    Json doc = Json::parse(text, watch);
    if (!duplicate.empty()) {
      error = fmt::format("{}: the key \"{}\" is given twice in one object", name, duplicate);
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
