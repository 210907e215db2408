/*
 * Turns a clip's name into the media file behind it, a clip name and an optional length. A name
 * with an extension other than ".json" is answered from the name alone; any other leads to a JSON
 * object read from the store. That object is checked key by key, and the first bad key ends the
 * read with `error` set.
 */
#include "platform/media/MediaFile.h"

#include <string_view>
#include <utility>

#include "platform/scene/LoadContext.h"

namespace nuko {

namespace {

// The stem and the extension of a name's last part, as std::filesystem
// tells them ("a/b.wav": "b", ".wav"; "a/.wav": ".wav", none), without
// building a path: asked of every clip of every bank loaded.
std::pair<std::string_view, std::string_view> stemAndExtension(std::string_view name) {
  const size_t slash = name.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = last.find_last_of('.');
  // ".." needs its own test because its last dot is at 1, which would split it into "." and "."; a
  // dot at 0 leaves a name such as ".wav" all stem.
  if (last == "." || last == ".." || dot == std::string_view::npos || dot == 0) return {last, {}};
  return {last.substr(0, dot), last.substr(dot)};
}

}  // namespace

std::optional<MediaDescription> describeMedia(ResourceStore& store, const std::string& name,
                                              bool allowLength, std::string& error) {
  const auto [stem, extension] = stemAndExtension(name);
  MediaDescription d;
  // Whatever follows the last dot counts: "yawn.take2" is taken as a media file, and no
  // "yawn.take2.json" is looked for.
  if (!extension.empty() && extension != ".json") {
    d.file = name;
    d.clipName = std::string(stem);
    return d;
  }
  std::string file = extension == ".json" ? name : name + ".json";
  auto doc = store.readJson(file, error);
  if (!doc) return std::nullopt;
  LoadContext ctx(&store, file);
  if (!doc->is_object()) {
    ctx.fail("a clip description is an object");
    error = ctx.error();
    return std::nullopt;
  }
  d.clipName = std::string(stem);
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    const Json& v = it.value();
    if (it.key() == "kind") continue;  // tools may tag it; not needed here
    // Well-formed values are taken first, so a known key that gets past these branches has a bad
    // value. Without `allowLength`, "length" is refused as an unknown key.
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
  // A result without a length therefore has a file, and callers may rely on that.
  if (!d.file && !d.length) {
    ctx.fail(allowLength ? "a clip description names its \"file\" or its \"length\""
                         : "a clip description names its \"file\"");
    error = ctx.error();
    return std::nullopt;
  }
  return d;
}

}  // namespace nuko
