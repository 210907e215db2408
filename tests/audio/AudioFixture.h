#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "audio/SSoundManager.h"
#include "audio/SoundsData.h"
#include "audio/TrSoundsData.h"
#include "localization/Translation.h"
#include "platform/media/AudioClip.h"
#include "platform/scene/Runtime.h"
#include "support/World.h"

namespace nuko::test {

// A runtime at 25 frames per second with the trace on, a translation table
// with Spanish, English and Portuguese, and small banks made in code.
class AudioTest : public WorldTest {
 protected:
  struct Heard {
    std::string clip;
    double t;
    bool loop;
    bool operator==(const Heard&) const = default;
  };

  AudioTest() {
    auto language = [](const char* code) {
      return Json{{"languageId", code}, {"translations", Json::array()}};
    };
    content.writeJson("resources/languages.json",
                      {{"kind", "TranslationData"},
                       {"OriginalText", language("en")},
                       {"Languages", {language("es"), language("en"), language("pt")}}});
    start();
  }

  void SetUp() override {
    rt->clock().setTargetFrameRate(25);
    effects->sounds = {{"silence", clip("silence")}, {"blink", clip("blink")},
                       {"rub", clip("rub")},         {"wake", clip("wake")},
                       {"yawn", clip("yawn", 3)},    {"yuhu", clip("yuhu")}};
    voices->voicesCollection = {
        {"es", {{"hola", clip("hola_es", 2.5)}, {"adios", clip("adios_es", 1.25)}}},
        {"en", {{"hola", clip("hola_en", 1.5)}}},
    };
    Translation::GetInstance().SelectedLanguage = 1;  // Spanish
  }

  static std::shared_ptr<const AudioClip> clip(std::string name, double seconds = 1) {
    return AudioClip::make(std::move(name), seconds);
  }

  // Every sound started so far: clip, app time, loop flag.
  std::vector<Heard> heard() {
    std::vector<Heard> out;
    for (const auto& r : rt->trace().recordsOf("sound started")) {
      out.push_back({r["clip"], r["t"], r["loop"]});
    }
    return out;
  }
  std::vector<std::string> stopped(const std::string& reason = "stopped") {
    std::vector<std::string> out;
    for (const auto& r : rt->trace().recordsOf("sound stopped")) {
      if (r["reason"] == reason) out.push_back(r["clip"]);
    }
    return out;
  }
  std::vector<double> timesOf(const std::string& clipName) {
    std::vector<double> out;
    for (const Heard& h : heard()) {
      if (h.clip == clipName) out.push_back(h.t);
    }
    return out;
  }
  // Runs frames up to app time `t` (on the 25 fps grid).
  void runUntil(double t) {
    while (rt->clock().time() < t - 1e-9) rt->runFrame();
  }

  std::shared_ptr<SoundsData> effects = std::make_shared<SoundsData>();
  std::shared_ptr<TrSoundsData> voices = std::make_shared<TrSoundsData>();
};

// Times on the frame grid compare to a microsecond.
inline void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
}

}  // namespace nuko::test
