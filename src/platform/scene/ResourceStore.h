#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "platform/scene/Asset.h"
#include "platform/scene/Reflection.h"

namespace nuko {

class SceneNode;
class ContentShare;

// The content folder: scenes, templates, data assets, clips, pictures. Names
// are content-relative with '/' separators; a name that is absolute or steps
// out with ".." is refused. Loaded assets are cached and shared read-only.
// The folder is opened once; a name is looked up beneath it by the kernel,
// which refuses any link that leads out, and a name found once is kept.
class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root = "content") : root_(std::move(root)) {}
  ~ResourceStore() { closeRoot(); }
  ResourceStore(const ResourceStore&) = delete;
  ResourceStore& operator=(const ResourceStore&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    cache_.clear();
    closeRoot();
  }

  // The file behind a content name, or nothing (with `error`) for a name
  // that would leave the content folder.
  std::optional<std::filesystem::path> resolve(std::string_view name, std::string& error) const;
  // A file the lookup beneath the folder found (at root() / its name):
  // whether it is a regular file, its size and modification time when first
  // found.
  struct FoundFile {
    bool regular = false;
    uintmax_t bytes = 0;
    int64_t modifiedNs = -1;  // nanoseconds since 1970
  };
  // The file behind `name` when it is there and inside the folder, else
  // nullptr. Kept: asking again costs a lookup in memory.
  const FoundFile* find(std::string_view name) const;
  // Shares the names found and the files read whole with the other stores
  // of `share` (the runtimes of a walk, hundreds over one folder): each is
  // looked up and read once, by the first store that asks. The folder must
  // not change while they share it. Null: nothing shared.
  void share(std::shared_ptr<ContentShare> share) { share_ = std::move(share); }
  bool exists(std::string_view name) const;
  // The file `name` opened for reading beneath the content folder, without
  // blocking (a pipe in its place cannot hang the reader): a descriptor the
  // caller closes, or -1 with `error`.
  int openFile(std::string_view name, std::string& error) const;
  // The confined read every reader of content bytes goes through, the
  // window's included: the name is resolved as above, the file is opened
  // without blocking (a pipe in its place cannot hang the reader) and must be
  // a regular file. At most `limit` bytes are read (the head of a file).
  // Nothing, with one error naming the file, otherwise.
  std::optional<std::string> readBytes(std::string_view name, std::string& error,
                                       size_t limit = SIZE_MAX) const;
  std::optional<std::string> readText(std::string_view name, std::string& error) const;
  std::optional<Json> readJson(std::string_view name, std::string& error) const;
  // The JSON text of the file `name`; any failure is one error naming it. A
  // key given twice in one object is refused: which one counts would be a
  // guess.
  static std::optional<Json> parseJson(std::string_view text, std::string_view name,
                                       std::string& error);

  // An asset by name, loaded once. A type loads itself through a static
  // `loadAsset(ResourceStore&, const std::string& name, std::string& error)`;
  // data assets are read from "<name>.json" by their "kind".
  template <class A>
  std::shared_ptr<const A> load(std::string_view name, std::string& error) {
    std::string key(name);
    auto cacheKey = std::make_pair(std::type_index(typeid(A)), key);
    if (auto it = cache_.find(cacheKey); it != cache_.end()) {
      return std::static_pointer_cast<const A>(it->second);
    }
    std::shared_ptr<A> loaded;
    if constexpr (requires(ResourceStore & s, const std::string& n, std::string& e) {
                    { A::loadAsset(s, n, e) } -> std::convertible_to<std::shared_ptr<A>>;
                  }) {
      loaded = A::loadAsset(*this, key, error);
    } else {
      static_assert(std::is_base_of_v<DataAsset, A>, "this asset type has no loader");
      std::shared_ptr<DataAsset> data = loadData(key, classInfoOf<A>(), error);
      loaded = std::static_pointer_cast<A>(data);
    }
    if (!loaded) return nullptr;
    loaded->setAssetName(key);
    cache_[cacheKey] = loaded;
    return loaded;
  }
  // The asset `name` if it is loaded already; nothing is read.
  template <class A>
  std::shared_ptr<const A> loaded(std::string_view name) const {
    auto it = cache_.find(std::make_pair(std::type_index(typeid(A)), std::string(name)));
    return it == cache_.end() ? nullptr : std::static_pointer_cast<const A>(it->second);
  }
  // A built-in resource by name ("languages", "AudioSystem"), stored under
  // "resources/".
  template <class A>
  std::shared_ptr<const A> loadResource(std::string_view name, std::string& error) {
    return load<A>("resources/" + std::string(name), error);
  }

  // A data asset of any kind that is `base` or derives from it.
  std::shared_ptr<DataAsset> loadData(const std::string& name, const ClassInfo& base,
                                      std::string& error);

 private:
  // The folder's descriptor, opened on first use; -1 while it cannot be.
  int rootFd() const;
  // A folder of the content opened beneath it, kept; -1 when it cannot be.
  int folderFd(std::string_view folder) const;
  void closeRoot();
  // readBytes() from the file itself.
  std::optional<std::string> readOwnBytes(std::string_view name, std::string& error,
                                          size_t limit) const;
  // find(), telling also whether the name is missing from a folder that is
  // inside.
  const FoundFile* lookUp(std::string_view name, bool& missing) const;
  // The name checked by canonical paths: for what the kernel's lookup
  // refuses but may still lie inside (an absolute link back into the folder)
  // or cannot find.
  std::optional<std::filesystem::path> resolveByPaths(std::string_view name,
                                                      std::string& error) const;

  std::filesystem::path root_;
  mutable int rootFd_ = -1;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  mutable std::unordered_map<std::string, int, NameHash, std::equal_to<>> folders_;
  // Names found beneath the folder, by name.
  mutable std::unordered_map<std::string, FoundFile, NameHash, std::equal_to<>> found_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Asset>> cache_;
  std::shared_ptr<ContentShare> share_;
};

// What the stores of one content folder share (see ResourceStore::share);
// safe to use from stores on many threads.
class ContentShare {
 public:
  explicit ContentShare(std::filesystem::path root) : root_(std::move(root)) {}

 private:
  friend class ResourceStore;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  const std::filesystem::path root_;
  std::mutex lock_;
  std::unordered_map<std::string, ResourceStore::FoundFile, NameHash, std::equal_to<>> found_;
  // Names missing from a folder that is there.
  std::unordered_map<std::string, bool, NameHash, std::equal_to<>> missing_;
  // A file's first bytes as read, and whether they are all of it.
  struct Read {
    std::shared_ptr<const std::string> bytes;
    bool whole = false;
  };
  std::unordered_map<std::string, Read, NameHash, std::equal_to<>> bytes_;
};

}  // namespace nuko
