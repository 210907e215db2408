#pragma once

// A quick reader for the JSON text of content files, the well-formed case
// only: strict JSON in UTF-8 without a byte order mark, no key given twice in
// one object, nesting at most kMaxDepth deep. It builds the same document as
// the full parser (the same kinds of numbers, the same strings) and refuses
// anything else, for the full parser to read again and tell what is wrong.

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace nuko {

class JsonReader {
 public:
  static constexpr int kMaxDepth = 256;

  // The document of `text` into `out`; false, `out` unspecified, for any
  // text it does not vouch for. For nlohmann::json (the content's Json),
  // and nlohmann::ordered_json (members in the order written, as the story
  // build keeps them).
  template <class Document>
  static bool read(std::string_view text, Document& out);
};

}  // namespace nuko
