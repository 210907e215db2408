#pragma once

#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Reflection.h"

namespace nuko {

// Plain records (with `describe(RecordBuilder<R>&)`) as one compact JSON
// object, field by field.
//
// Writing: keys in declaration order, whole numbers as integers, 32-bit
// floats as the shortest text that reads back to the same float, booleans as
// true/false. Nested records and lists are written compactly too.
//
// Reading overwrites: a key that names a field sets it, a missing key keeps
// the field's value, keys that name no field are ignored, float fields take
// integer and decimal numbers. A key whose value does not fit its field is
// skipped with one error in the log and the other keys are still read. Text
// that is not a JSON object is an error and leaves the record untouched.
class JsonObjectCodec {
 public:
  template <DescribedRecord R>
  static std::string write(const R& record) {
    std::string out = "{";
    bool first = true;
    for (const auto& f : recordFields<R>()) {
      if (!first) out += ',';
      first = false;
      out += Json(f.name).dump();
      out += ':';
      out += writeValue(f.write(record), f.typeName);
    }
    out += '}';
    return out;
  }

  template <DescribedRecord R>
  static bool read(std::string_view text, R& record, Log& log, std::string& error,
                   std::string_view source = "JSON object") {
    Json doc;
    if (!parseObject(text, doc, error)) return false;
    R work = record;
    for (const auto& f : recordFields<R>()) {
      auto it = doc.find(f.name);
      if (it == doc.end()) continue;
      // Read into a copy so that a value that fails half way (a list with a
      // bad element) leaves the field as it was.
      R trial = work;
      LoadContext ctx(nullptr, std::string(source));
      LoadContext::Scope scope(ctx, f.name);
      if (f.read(trial, *it, ctx)) {
        work = std::move(trial);
      } else {
        log.error(ctx.error());
      }
    }
    record = std::move(work);
    return true;
  }

  // Shortest text that reads back to exactly this float.
  static std::string formatFloat(float value);

 private:
  static std::string writeValue(const Json& value, const std::string& typeName);
  static bool parseObject(std::string_view text, Json& out, std::string& error);
};

}  // namespace nuko
