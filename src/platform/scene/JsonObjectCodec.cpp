#include "platform/scene/JsonObjectCodec.h"

#include <charconv>
#include <cmath>

#include "platform/core/CharConv.h"

namespace nuko {

std::string JsonObjectCodec::formatFloat(float value) {
  char buf[32];
  auto res = toChars(buf, buf + sizeof buf, value);
  std::string text(buf, res.ptr);
  // to_chars may pick exponent form ("1e+20"); JSON accepts it as it is.
  return text;
}

std::string JsonObjectCodec::writeValue(const Json& value, const std::string& typeName) {
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (!std::isfinite(d)) return "null";
    // "-0" would read back as the integer 0 and be written "0" next time:
    // negative zero keeps a decimal point so that the bytes stay the same.
    if (d == 0 && std::signbit(d)) return "-0.0";
    if (typeName == "float") return formatFloat(static_cast<float>(d));
    char buf[32];
    auto res = toChars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
  }
  // Strings are kept as UTF-8; bytes that are not UTF-8 are replaced rather
  // than aborting the write.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool JsonObjectCodec::parseObject(std::string_view text, Json& out, std::string& error) {
  out = Json::parse(text.begin(), text.end(), nullptr, false);
  if (out.is_discarded()) {
    error = "the text is not JSON";
    return false;
  }
  if (!out.is_object()) {
    error = "the JSON text is not an object";
    return false;
  }
  return true;
}

}  // namespace nuko
