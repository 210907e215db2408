/*
 * Keeps the evening's limits, moves them to and from a small JSON file, and answers whether the
 * evening is over. Loading checks the text against a fixed table of choices, then lays the limits
 * of this run over the result; saving first moves an unreadable file out of the way. The same
 * table serves the panel's choice numbers and text ids. The count of finished stories and the
 * starting time live only in memory, and are compared with the limits on request.
 */
#include "app/Bedtime.h"

#include <fmt/format.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/SSaveLoad.h"
#include "platform/io/Files.h"
#include "platform/scene/Runtime.h"

namespace nuko {

// One instance per thread, built at the first GetInstance on it. A reset clears only the calling
// thread's instance and leaves earlier references to it dangling.
thread_local std::unique_ptr<Bedtime> Bedtime::instance;
void Bedtime::resetProcessState() { instance.reset(); }
// The leading slash matters: filePath appends this as text. Joined with the path operator it would
// count as absolute on POSIX and replace the data folder.
const std::string Bedtime::m_FileName = "/Bedtime.json";

namespace {
struct Choice {
  int32_t stories;
  int32_t minutes;
  const char* textId;
};
// A row's index is the choice number, so the order is part of the interface. Removing or changing
// a pair also makes files that hold the old pair count as damaged.
constexpr std::array<Choice, Bedtime::kChoiceCount> kChoices{{
    {0, 0, "ui_bedtime_never"},
    {1, 0, "ui_bedtime_stories_1"},
    {2, 0, "ui_bedtime_stories_2"},
    {3, 0, "ui_bedtime_stories_3"},
    {0, 10, "ui_bedtime_minutes_10"},
    {0, 20, "ui_bedtime_minutes_20"},
    {0, 30, "ui_bedtime_minutes_30"},
}};
}  // namespace

Bedtime& Bedtime::GetInstance() {
  if (!instance) instance = std::make_unique<Bedtime>();
  return *instance;
}

std::filesystem::path Bedtime::filePath() {
  return std::filesystem::path(Runtime::current().device().dataDir.string() + m_FileName);
}

std::string Bedtime::encode() const {
  nlohmann::ordered_json j = {{"stories", settings.stories},
                              {"minutes", settings.minutes},
                              {"readAlong", settings.readAlong}};
  return j.dump();
}

namespace {

// The settings in a Bedtime file's text, or nothing with `error`.
std::optional<BedtimeSettings> decodeSettings(const std::string& text, std::string& error) {
  // With exceptions off, broken JSON gives a discarded value, which is no object either, so the
  // next test catches both cases.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  // Starts from the defaults, so a missing key is no error: {"stories": 2} reads as 2 stories, 0
  // minutes.
  BedtimeSettings read;
  bool ok = true;
  auto number = [&](const char* key, int32_t& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_number_integer()) {
      ok = false;
      error = fmt::format("\"{}\" is not a whole number", key);
      return;
    }
    out = j[key].get<int32_t>();
  };
  number("stories", read.stories);
  number("minutes", read.minutes);
  if (j.contains("readAlong")) {
    if (j["readAlong"].is_boolean()) {
      read.readAlong = j["readAlong"].get<bool>();
    } else {
      ok = false;
      error = "\"readAlong\" is not true or false";
    }
  }
  // Only the limits the panel offers: anything else was not set by a parent.
  bool offered = false;
  // The pair must match as a whole: 2 stories with 10 minutes is refused, though each is offered
  // alone.
  for (const Choice& c : kChoices) {
    if (c.stories == read.stories && c.minutes == read.minutes) offered = true;
  }
  if (ok && !offered) {
    ok = false;
    error = fmt::format("no such limit: {} stories, {} minutes", read.stories, read.minutes);
  }
  if (!ok) return std::nullopt;
  return read;
}

// Looks at the link itself, not its target, so a dangling link counts as something in the way.
bool inTheWay(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

void Bedtime::load() {
  Runtime& rt = Runtime::current();
  std::filesystem::path path = filePath();
  // No file yet: the defaults, silently. Anything else in its place (a
  // folder, a link to nothing) is reported.
  if (!inTheWay(path)) {
    applyRunLimits();
    return;
  }
  std::string error;
  auto text = files::read(path, error);
  auto read = text ? decodeSettings(*text, error) : std::nullopt;
  if (!read) {
    // Replaces the whole record, so values from before this load do not linger.
    settings = BedtimeSettings{};
    rt.log().error(
        fmt::format("Bedtime file {} is damaged and was not read ({}); using the defaults",
                    path.string(), error));
  } else {
    settings = *read;
  }
  // Must come after the file's values are in place, or they would overwrite the run's limits.
  applyRunLimits();
}

bool Bedtime::save() {
  Runtime& rt = Runtime::current();
  std::filesystem::path path = filePath();
  std::string error;
  std::string json = encode();
  // What cannot be read in the file's place is kept aside, never written over.
  if (inTheWay(path)) {
    // Read only to learn whether it is sound; a sound file is simply replaced by the write below.
    auto text = files::read(path, error);
    if (!text || !decodeSettings(*text, error)) {
      auto aside = files::keepAside(path, error);
      if (!aside) {
        rt.log().error(fmt::format(
            "Bedtime file {} could not be read, nor kept aside ({}); it was not written",
            path.string(), error));
        return false;
      }
      rt.log().info(fmt::format("Bedtime file {} could not be read; it is kept as {}",
                                path.string(), aside->string()));
    }
  }
  if (!files::write(path, json, error)) {
    rt.log().error(fmt::format("Bedtime file {} could not be written: {}", path.string(), error));
    return false;
  }
  rt.trace().emit("bedtime saved", {{"file", path.filename().string()}, {"settings", json}});
  return true;
}

int32_t Bedtime::choice() const {
  for (size_t i = 0; i < kChoices.size(); ++i) {
    if (kChoices[i].stories == settings.stories && kChoices[i].minutes == settings.minutes) {
      return static_cast<int32_t>(i);
    }
  }
  return 0;
}

// Sets both limits, so picking one kind clears the other: choice 5 after 2 stories gives 0 stories
// and 20 minutes. A number out of range changes nothing.
void Bedtime::setChoice(int32_t choice) {
  if (choice < 0 || choice >= kChoiceCount) return;
  settings.stories = kChoices[static_cast<size_t>(choice)].stories;
  settings.minutes = kChoices[static_cast<size_t>(choice)].minutes;
}

std::string Bedtime::choiceTextId(int32_t choice) {
  if (choice < 0 || choice >= kChoiceCount) return kChoices[0].textId;
  return kChoices[static_cast<size_t>(choice)].textId;
}

// The values are remembered as well as applied, so a later load lays them over the file again.
void Bedtime::setRunLimits(int32_t stories, int32_t minutes) {
  runStories_ = stories;
  runMinutes_ = minutes;
  applyRunLimits();
}

// Zero is a real value here, lifting the file's limit; only negatives leave it alone.
void Bedtime::applyRunLimits() {
  if (runStories_ >= 0) settings.stories = runStories_;
  if (runMinutes_ >= 0) settings.minutes = runMinutes_;
}

void Bedtime::beginEvening(double now) {
  eveningStart_ = now;
}

void Bedtime::storyFinished() {
  ++storiesFinished_;
}

// At or above, not equal: if the limit drops to 2 after 3 finished stories, it is reached at once.
bool Bedtime::storyLimitReached() const {
  return settings.stories > 0 && storiesFinished_ >= settings.stories;
}

// Needs the same clock, in seconds, as beginEvening: with a start at 5 and 10 minutes, time is up
// from 605 on.
bool Bedtime::timeUp(double now) const {
  return settings.minutes > 0 && now - eveningStart_ >= settings.minutes * 60.0;
}

}  // namespace nuko
