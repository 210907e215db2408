/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time through a
 * 24-bit value. Both directions rest on kAlphabet: encode indexes it with six bits, and decode
 * uses the reverse table built from it at compile time. Decode checks as it goes and returns
 * nothing at the first problem.
 */
#include "platform/io/Base64.h"

#include <array>
#include <cstdint>

namespace nuko::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeTable() {
  std::array<int8_t, 256> t{};
  // -1 marks every byte outside the alphabet, "=" included.
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr std::array<int8_t, 256> kTable = makeTable();

}  // namespace

std::string encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                 static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += kAlphabet[v >> 6 & 63];
    out += kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    // Two left-over bytes "Ma" give 19, 22 and 4, so "TWE="; a single byte gives two characters
    // and "==".
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<std::string> decode(std::string_view text, std::string& error) {
  if (text.size() % 4 != 0) {
    error = "Base64 text of " + std::to_string(text.size()) + " characters is not a multiple of 4";
    return std::nullopt;
  }
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    if (last) pad = (text[i + 3] == '=') + (text[i + 3] == '=' && text[i + 2] == '=');
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Only counted padding reads as 0; an "=" anywhere else finds -1 in the table, so "AB=C"
      // fails at offset 2.
      int8_t d = k >= 4 - pad ? 0 : kTable[static_cast<uint8_t>(c)];
      if (d < 0) {
        error = "invalid Base64 character at offset " + std::to_string(i + k);
        return std::nullopt;
      }
      v = v << 6 | static_cast<uint32_t>(d);
    }
    // Non-canonical text (bits set under the padding) is refused so that
    // every byte string has exactly one encoding.
    if ((pad == 1 && (v & 0xff) != 0) || (pad == 2 && (v & 0xffff) != 0)) {
      // For "TWF=" the low byte of v is 0x40, so the text is refused, while "TWE=" leaves it 0.
      error = "Base64 padding at offset " + std::to_string(i) + " hides set bits";
      return std::nullopt;
    }
    out += static_cast<char>(v >> 16 & 0xff);
    if (pad < 2) out += static_cast<char>(v >> 8 & 0xff);
    if (pad < 1) out += static_cast<char>(v & 0xff);
  }
  return out;
}

}  // namespace nuko::base64
