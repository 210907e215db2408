#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/scene/Asset.h"
#include "platform/scene/Reflection.h"

namespace nuko {

class SceneNode;

// The content folder: scenes, templates, data assets, clips, pictures. Names
// are content-relative with '/' separators; a name that is absolute or steps
// out with ".." is refused. Loaded assets are cached and shared read-only.
class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root = "content") : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  void setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    cache_.clear();
  }

  // The file behind a content name, or nothing (with `error`) for a name
  // that would leave the content folder.
  std::optional<std::filesystem::path> resolve(std::string_view name, std::string& error) const;
  bool exists(std::string_view name) const;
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
  std::filesystem::path root_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Asset>> cache_;
};

}  // namespace nuko
