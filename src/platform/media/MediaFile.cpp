#include "platform/media/MediaFile.h"

#include <filesystem>

#include "platform/scene/LoadContext.h"

namespace nuko {

std::optional<MediaDescription> describeMedia(ResourceStore& store, const std::string& name,
                                              bool allowLength, std::string& error) {
  std::filesystem::path p(name);
  MediaDescription d;
  if (p.has_extension() && p.extension() != ".json") {
    d.file = name;
    d.clipName = p.stem().string();
    return d;
  }
  std::string file = p.extension() == ".json" ? name : name + ".json";
  auto doc = store.readJson(file, error);
  if (!doc) return std::nullopt;
  LoadContext ctx(&store, file);
  if (!doc->is_object()) {
    ctx.fail("a clip description is an object");
    error = ctx.error();
    return std::nullopt;
  }
  d.clipName = std::filesystem::path(name).stem().string();
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    const Json& v = it.value();
    if (it.key() == "kind") continue;  // tools may tag it; not needed here
    if (it.key() == "file" && v.is_string()) {
      d.file = v.get<std::string>();
    } else if (it.key() == "name" && v.is_string() && !v.get<std::string>().empty()) {
      d.clipName = v.get<std::string>();
    } else if (allowLength && it.key() == "length" && v.is_number() && v.get<double>() >= 0) {
      d.length = v.get<double>();
    } else if (it.key() == "file" || it.key() == "name" || (allowLength && it.key() == "length")) {
      ctx.fail(it.key() == "length" ? "expected a length in seconds, 0 or more"
                                    : "expected a non-empty string");
      error = ctx.error();
      return std::nullopt;
    } else {
      ctx.fail("a clip description has no key \"" + it.key() + "\"");
      error = ctx.error();
      return std::nullopt;
    }
  }
  if (!d.file && !d.length) {
    ctx.fail(allowLength ? "a clip description names its \"file\" or its \"length\""
                         : "a clip description names its \"file\"");
    error = ctx.error();
    return std::nullopt;
  }
  return d;
}

}  // namespace nuko
