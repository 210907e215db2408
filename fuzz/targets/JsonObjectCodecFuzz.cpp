/*
 * Runs arbitrary bytes through the JSON object codec as a round trip. Accepted input fills a
 * record, the record is written as text, and that text must read into a second, fresh record
 * without complaints and write out identically. Refused input ends the run early, once an error is
 * seen to come with it.
 */
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "platform/core/Log.h"
#include "platform/scene/JsonObjectCodec.h"

namespace nuko::fuzz {

namespace {

// Every kind of field a record can hold.
struct Inner {
  std::string label;
  float weight = 1;
  static void describe(RecordBuilder<Inner>& b) {
    b.field("label", &Inner::label);
    b.field("weight", &Inner::weight);
  }
  bool operator==(const Inner&) const = default;
};

struct Record {
  int32_t count = 0;
  float volume = 1;
  double ratio = 0.5;
  bool flag = true;
  std::string text;
  std::vector<int32_t> numbers;
  std::vector<Inner> items;
  Inner inner;
  static void describe(RecordBuilder<Record>& b) {
    b.field("count", &Record::count);
    b.field("volume", &Record::volume);
    b.field("ratio", &Record::ratio);
    b.field("flag", &Record::flag);
    b.field("text", &Record::text);
    b.field("numbers", &Record::numbers);
    b.field("items", &Record::items);
    b.field("inner", &Record::inner);
  }
};

}  // namespace

// Reads over the defaults; whatever was read writes out and reads back as
// the same text.
int fuzzJsonObjectCodec(const uint8_t* data, size_t size) {
  Log log;
  Record record;
  std::string error;
  if (!JsonObjectCodec::read(bytesOf(data, size), record, log, error)) {
    expect(!error.empty(), "a refused text gives no error");
    return 0;
  }
  std::string written = JsonObjectCodec::write(record);
  Record again;
  // A log of its own, as the first one may hold entries caused by the input itself, and these must
  // not count against the written text.
  Log quiet;
  expect(JsonObjectCodec::read(written, again, quiet, error),
         "written text does not read: " + error);
  expect(quiet.entries().empty(), "written text reads with errors: " + written);
  // Comparing texts covers the described fields, nested ones included, without needing an equality
  // on Record.
  expect(JsonObjectCodec::write(again) == written,
         "written text reads back differently: " + written);
  return 0;
}

}  // namespace nuko::fuzz
