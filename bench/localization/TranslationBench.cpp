// A label lookup on a table of 2,000 ids in 11 languages: the service's
// indexed lookup against a plain linear scan of the same table, written
// here as the reference (languages first, then entries, the code worked out
// again on every lookup).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "localization/Translation.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::bench {
namespace {

constexpr int kIds = 2000;

struct Label {
  std::string text;
  void setText(std::string t) { text = std::move(t); }
};

nlohmann::json makeTable() {
  auto entries = [](const std::string& suffix) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < kIds; ++i) {
      std::string id = "story_" + std::to_string(i / 40) + "_line_" + std::to_string(i);
      list.push_back({{"grougId", "story"}, {"stringId", id}, {"translation", id + suffix}});
    }
    return list;
  };
  nlohmann::json languages = nlohmann::json::array();
  const auto& codes = Translation::languageCodes();
  for (size_t c = 1; c < codes.size(); ++c) {
    languages.push_back({{"languageId", codes[c]}, {"translations", entries(" " + codes[c])}});
  }
  return {{"kind", "TranslationData"},
          {"nextStringId", 0},
          {"OriginalText", {{"languageId", ""}, {"translations", entries("")}}},
          {"Languages", languages}};
}

// Ids to look up, spread over the whole table, with a few that miss.
std::vector<std::string> probes() {
  std::vector<std::string> out;
  uint32_t x = 12345;
  for (int i = 0; i < 256; ++i) {
    x = x * 1664525u + 1013904223u;
    int n = static_cast<int>(x % (kIds + kIds / 10));
    out.push_back(n < kIds ? "story_" + std::to_string(n / 40) + "_line_" + std::to_string(n)
                           : "missing_" + std::to_string(n));
  }
  return out;
}

struct Fixture {
  test::TempDir dir;
  std::unique_ptr<Runtime> runtime;
  Translation* translation = nullptr;
  std::vector<std::string> ids = probes();
  Fixture() {
    dir.writeJson("resources/languages.json", makeTable());
    RuntimeOptions o;
    o.contentDir = dir.path();
    runtime = std::make_unique<Runtime>(o);
    translation = &Translation::GetInstance();
    translation->SelectedLanguage = 9;  // "de", near the end of the list
  }
};

// The reference: what the lookup does with no index.
std::string scanLabel(const Translation& t, const TranslationData& data, std::string_view id) {
  const std::string& wanted = Translation::languageCodes()[t.SelectedLanguage];
  std::string code = "en";
  for (const auto& l : *data.Languages) {
    if (l.languageId == wanted) {
      code = wanted;
      break;
    }
  }
  for (const auto& l : *data.Languages) {
    if (l.languageId != code) continue;
    for (const auto& e : l.translations) {
      if (e.stringId == id) return e.translation;
    }
    break;
  }
  for (const auto& e : data.OriginalText.translations) {
    if (e.stringId == id) return e.translation;
  }
  return std::string(id);
}

void LabelLookupIndexed(benchmark::State& state) {
  Fixture f;
  Label label;
  size_t i = 0;
  for (auto _ : state) {
    f.translation->getString(label, f.ids[i++ & 255]);
    benchmark::DoNotOptimize(label.text);
  }
}
BENCHMARK(LabelLookupIndexed);

void LabelLookupLinearScanReference(benchmark::State& state) {
  Fixture f;
  const TranslationData& data = *f.translation->table();
  // The reference must agree with the service before it is timed.
  Label label;
  for (const std::string& id : f.ids) {
    f.translation->getString(label, id);
    if (label.text != scanLabel(*f.translation, data, id)) {
      state.SkipWithError("the scan and the index disagree");
      return;
    }
  }
  size_t i = 0;
  for (auto _ : state) {
    label.setText(scanLabel(*f.translation, data, f.ids[i++ & 255]));
    benchmark::DoNotOptimize(label.text);
  }
}
BENCHMARK(LabelLookupLinearScanReference);

}  // namespace
}  // namespace nuko::bench
