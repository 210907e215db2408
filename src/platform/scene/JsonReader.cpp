/*
 * Parses strict JSON by recursive descent, moving one cursor forward through the text and building
 * the document in place. The reading methods take their own token off the front and return false
 * at the first thing they don't accept, and that false travels up to the caller with no message.
 * Containers hand a reference to the new, still null child to the value step, so nothing is copied
 * upward. Callers skip white space before asking for a value.
 */
#include "platform/scene/JsonReader.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace nuko {
namespace {

template <class Document>
class Reader {
 public:
  // Only pointers into the text are kept, so the text must outlive the reader. The cursor is never
  // set back to the start, so one reader reads one document.
  explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  // Success needs the cursor at the very end: "1 2" reads the 1 and is then refused. Empty or
  // blank text is refused by the value step.
  bool document(Document& out) {
    space();
    if (!value(out, 0)) return false;
    space();
    return at_ == end_;
  }

 private:
  void space() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  bool literal(std::string_view word) {
    // The length is compared first so that memcmp can't read past the end on a cut-off word such
    // as "tru".
    if (static_cast<size_t>(end_ - at_) < word.size() ||
        std::memcmp(at_, word.data(), word.size()) != 0) {
      return false;
    }
    at_ += word.size();
    return true;
  }

  // Chooses by the first character alone. The depth counts the containers around the value: the
  // outermost one is entered with 1, so kMaxDepth nested containers pass and one more is refused,
  // which bounds the recursion.
  bool value(Document& out, int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return object(out, depth + 1);
      case '[':
        return array(out, depth + 1);
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        // The value is set before the word is checked; a misspelt word still fails the whole read,
        // and the document is then unspecified anyway.
        out = true;
        return literal("true");
      case 'f':
        out = false;
        return literal("false");
      case 'n':
        out = nullptr;
        return literal("null");
      default:
        return number(out);
    }
  }

  bool object(Document& out, int depth) {
    if (depth > JsonReader::kMaxDepth) return false;
    ++at_;  // {
    out = Document::object();
    // Refers to the storage inside the new object, so members are added without going through the
    // document's own checks.
    auto& members = out.template get_ref<typename Document::object_t&>();
    space();
    if (at_ < end_ && *at_ == '}') {
      ++at_;
      return true;
    }
    std::string key;
    while (true) {
      // Also reached after a comma, so a trailing comma as in {"a":1,} is refused: a quote must
      // follow.
      if (at_ == end_ || *at_ != '"') return false;
      // The key was moved from in the previous round; clearing it gives it a known empty state,
      // which matters because the string step appends.
      key.clear();
      if (!string(key)) return false;
      space();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      space();
      // The member goes in as null first and its value is then read straight into that slot.
      auto [it, added] = members.emplace(std::move(key), Document());
      if (!added) return false;  // the full parser says which key
      if (!value(it->second, depth)) return false;
      space();
      if (at_ == end_) return false;
      if (*at_ == ',') {
        ++at_;
        space();
        continue;
      }
      if (*at_ != '}') return false;
      ++at_;
      return true;
    }
  }

  bool array(Document& out, int depth) {
    if (depth > JsonReader::kMaxDepth) return false;
    ++at_;  // [
    out = Document::array();
    auto& items = out.template get_ref<typename Document::array_t&>();
    space();
    if (at_ < end_ && *at_ == ']') {
      ++at_;
      return true;
    }
    while (true) {
      // The reference to the last element stays valid during the nested read, since this list
      // grows only after that read returns. A trailing comma fails because ']' reaches the number
      // step, which wants a digit.
      items.emplace_back();
      if (!value(items.back(), depth)) return false;
      space();
      if (at_ == end_) return false;
      if (*at_ == ',') {
        ++at_;
        space();
        continue;
      }
      if (*at_ != ']') return false;
      ++at_;
      return true;
    }
  }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads exactly four hex digits, most significant first, and moves the cursor only once they all
  // fit. "00e9" goes 0, 0, 14, 14 * 16 + 9 = 233.
  bool hex4(uint32_t& out) {
    if (end_ - at_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = hexDigit(at_[i]);
      if (d < 0) return false;
      out = out * 16 + static_cast<uint32_t>(d);
    }
    at_ += 4;
    return true;
  }

  // Encodes one code point as UTF-8 in one to four bytes. 20AC takes the three-byte branch and
  // gives E2 82 AC. There is no range check here; the caller has already ruled out lone
  // surrogates.
  static void append(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // The length of the well-formed UTF-8 sequence at `p` (its lead byte not
  // ASCII), or 0.
  static size_t utf8Length(const unsigned char* p, const unsigned char* end) {
    // Tests that byte i exists before looking at it, so a sequence cut off by the end of the text
    // counts as malformed.
    auto cont = [&](size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
      return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    // The narrowed second byte after E0 and F0 refuses overlong forms, after ED surrogates, and
    // after F4 code points above 10FFFF. Lead bytes C0, C1 and F5 upward, and stray continuation
    // bytes, end at the final 0.
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
  }

  // Appends the decoded text to the string, which the caller passes in empty. The cursor must be
  // on the opening quote and ends just past the closing one; each round takes a plain run, then
  // one special character.
  bool string(std::string& s) {
    ++at_;  // "
    while (true) {
      // A run of plain letters is copied at once.
      const char* run = at_;
      while (at_ < end_) {
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++at_;
      }
      s.append(run, static_cast<size_t>(at_ - run));
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      // Raw control characters, line breaks included, must be written as escapes in JSON.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const size_t n = utf8Length(reinterpret_cast<const unsigned char*>(at_),
                                    reinterpret_cast<const unsigned char*>(end_));
        if (n == 0) return false;
        s.append(at_, n);
        at_ += n;
        continue;
      }
      // An escape.
      if (++at_ == end_) return false;
      switch (*at_++) {
        case '"':
          s += '"';
          break;
        case '\\':
          s += '\\';
          break;
        case '/':
          s += '/';
          break;
        case 'b':
          s += '\b';
          break;
        case 'f':
          s += '\f';
          break;
        case 'n':
          s += '\n';
          break;
        case 'r':
          s += '\r';
          break;
        case 't':
          s += '\t';
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!hex4(cp)) return false;
          // A low surrogate can't come first; it is valid only as the second half of a pair.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
            at_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600. The
            // largest pair gives 10FFFF, so four UTF-8 bytes are enough.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          append(s, cp);
          break;
        }
        default:
          return false;
      }
    }
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // As the full parser reads numbers: a whole number that fits is an
  // unsigned or (negative) a signed one, anything else a double.
  bool number(Document& out) {
    const char* start = at_;
    const bool negative = at_ < end_ && *at_ == '-';
    if (negative) ++at_;
    if (at_ == end_ || !digit(*at_)) return false;
    // A leading zero stands alone: "01" stops after the 0, and the caller then refuses the 1 as an
    // unexpected character.
    if (*at_ == '0') {
      ++at_;
    } else {
      while (at_ < end_ && digit(*at_)) ++at_;
    }
    bool whole = true;
    if (at_ < end_ && *at_ == '.') {
      whole = false;
      ++at_;
      if (at_ == end_ || !digit(*at_)) return false;
      while (at_ < end_ && digit(*at_)) ++at_;
    }
    if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
      whole = false;
      ++at_;
      if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (at_ == end_ || !digit(*at_)) return false;
      while (at_ < end_ && digit(*at_)) ++at_;
    }
    const size_t length = static_cast<size_t>(at_ - start);
    if (length > 64) return false;  // left to the full parser
    // The C conversion functions need a terminating zero, which the text view doesn't promise, so
    // the token is copied out with one byte to spare.
    char token[65];
    std::memcpy(token, start, length);
    token[length] = '\0';
    char* stop = nullptr;
    if (whole) {
      // strtoll and strtoull set errno on overflow but don't clear it, so an old value would look
      // like a failure.
      errno = 0;
      if (negative) {
        const long long v = std::strtoll(token, &stop, 10);
        if (errno == 0 && stop == token + length) {
          out = static_cast<typename Document::number_integer_t>(v);
          return true;
        }
      } else {
        const unsigned long long v = std::strtoull(token, &stop, 10);
        // A whole number out of range isn't refused but falls through to the double:
        // 18446744073709551616 is one too many for 64 bits.
        if (errno == 0 && stop == token + length) {
          out = static_cast<typename Document::number_unsigned_t>(v);
          return true;
        }
      }
    }
    const double v = std::strtod(token, &stop);
    // Refuses an overflow to infinity such as 1e999. The stop test also refuses the token if the C
    // locale uses another decimal mark and strtod halts at the point.
    if (stop != token + length || !std::isfinite(v)) return false;
    out = v;
    return true;
  }

  // The next unread character; it never passes end_, and reaching end_ means there is nothing left
  // to dereference.
  const char* at_;
  const char* end_;
};

}  // namespace

template <class Document>
bool JsonReader::read(std::string_view text, Document& out) {
  return Reader<Document>(text).document(out);
}

// The template body lives in this source file, so each document type needs an instantiation here;
// using another type would fail to link.
template bool JsonReader::read<nlohmann::json>(std::string_view, nlohmann::json&);
template bool JsonReader::read<nlohmann::ordered_json>(std::string_view, nlohmann::ordered_json&);

}  // namespace nuko
