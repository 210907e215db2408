#include "script/TranslationTable.h"

#include <algorithm>

namespace nuko {

namespace {

using storylayout::Json;

void mergeRecord(Json& record, const std::string& group, const Json& texts,
                 const std::vector<std::string>& storyGroups) {
  if (!record.is_object() || !record["translations"].is_array()) return;
  const std::string code = record.value("languageId", "");
  Json entries = Json::array();
  for (const auto& [id, entry] : texts.items()) {
    entries.push_back(
        {{"grougId", group}, {"stringId", id}, {"translation", entry.value(code, "")}});
  }
  Json& list = record["translations"];
  Json out = Json::array();
  bool placed = false;
  // The story's entries go in once, and the list is replaced: both are
  // moved, not copied (a table holds every line of every language).
  auto place = [&] {
    for (Json& n : entries) out.push_back(std::move(n));
    placed = true;
  };
  for (Json& e : list) {
    const std::string g = e.is_object() ? e.value("grougId", "") : "";
    if (g == group) {
      if (!placed) place();
      continue;
    }
    const bool story = std::find(storyGroups.begin(), storyGroups.end(), g) != storyGroups.end();
    // In name order among the stories, as the content build writes them.
    if (!placed && (!story || g > group)) place();
    out.push_back(std::move(e));
  }
  if (!placed) place();
  list = std::move(out);
}

}  // namespace

void mergeStoryTexts(Json& table, const std::string& group, const Json& texts,
                     const std::vector<std::string>& storyGroups) {
  if (!table.is_object()) return;
  if (table.contains("OriginalText")) mergeRecord(table["OriginalText"], group, texts, storyGroups);
  if (table["Languages"].is_array()) {
    for (Json& record : table["Languages"]) mergeRecord(record, group, texts, storyGroups);
  }
  if (table.contains("OriginalText") && table["OriginalText"]["translations"].is_array()) {
    table["nextStringId"] = table["OriginalText"]["translations"].size();
  }
}

}  // namespace nuko
