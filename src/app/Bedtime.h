#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace nuko {

// How the evening ends, as a parent set it behind the parental gate, and
// whether subtitles read along. Kept in its own file beside the settings
// file ("/Bedtime.json", JSON), never inside it.
struct BedtimeSettings {
  int32_t stories = 0;  // the evening ends after this many finished stories; 0: no limit
  int32_t minutes = 0;  // ... or after this many minutes; 0: no limit
  bool readAlong = true;

  friend bool operator==(const BedtimeSettings&, const BedtimeSettings&) = default;
};

// The evening: its settings, the stories finished and the time since the
// app was opened, and whether Nuko has gone to sleep for the night. One per
// process: opening the app again starts a new evening.
//
// A story limit lets the story that reaches it play to its end; a time limit
// lets the current frame finish its narration and then ends the story there
// (the story scene asks `timeUp`). Back on the main screen the night falls
// (BedtimeNight) and no story opens any more.
class Bedtime {
 public:
  // Forgets the class-wide state, as a fresh process has none (a process
  // reset, run by each new runtime).
  static void resetProcessState();
  // The choices the parents' panel offers, in its order.
  static constexpr int32_t kChoiceCount = 7;

  static Bedtime& GetInstance();

  BedtimeSettings settings;

  // The data folder followed directly by the file name.
  static std::filesystem::path filePath();
  // Reads the file when there is one. A damaged file (not JSON, a field of
  // the wrong type, a limit that is not offered) gives the defaults and one
  // log line, and is left alone until the next save.
  void load();
  // Replaces the file atomically; on failure the old file stays whole and
  // one error is logged.
  bool save();
  std::string encode() const;

  // The limit as one of the panel's choices: 0 no limit, 1..3 stories,
  // 4..6 ten, twenty, thirty minutes.
  int32_t choice() const;
  void setChoice(int32_t choice);
  // The translation id that names the choice.
  static std::string choiceTextId(int32_t choice);

  // Limits for this run only (`nuko play --bedtime-stories`), over what the
  // file says; a negative value keeps the file's. Not saved unless a
  // parent changes the settings.
  void setRunLimits(int32_t stories, int32_t minutes);

  // The evening's clock starts now (start-up calls it once).
  void beginEvening(double now);
  void storyFinished();
  int32_t storiesFinished() const { return storiesFinished_; }
  bool storyLimitReached() const;
  bool timeUp(double now) const;
  // The evening is over: the main screen lets Nuko sleep.
  bool over(double now) const { return storyLimitReached() || timeUp(now); }

  bool asleep() const { return asleep_; }
  void fallAsleep() { asleep_ = true; }

 private:
  static thread_local std::unique_ptr<Bedtime> instance;
  static const std::string m_FileName;

  void applyRunLimits();

  int32_t runStories_ = -1;
  int32_t runMinutes_ = -1;
  double eveningStart_ = 0;
  int32_t storiesFinished_ = 0;
  bool asleep_ = false;
};

}  // namespace nuko
