#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/scene/FieldCodec.h"

namespace nuko {

// The app's translation table, stored as the "languages" resource: the
// strings as written (`OriginalText`) and one record per translated
// language. Lookups match ids and language codes exactly, taking the first
// match; an index built once the fields are loaded answers them without
// scanning.
class TranslationData : public DataAssetOf<TranslationData> {
 public:
  struct TranslationEntry {
    std::string grougId;  // group of the string; authoring only
    std::string stringId;
    std::string translation;
    static void describe(RecordBuilder<TranslationEntry>& b);
  };

  struct Language {
    std::string languageId;
    std::vector<TranslationEntry> translations;
    static void describe(RecordBuilder<Language>& b);
  };

  int32_t nextStringId = 0;  // authoring counter; the app never reads it
  Language OriginalText;
  // None when the stored table has `"Languages": null`: lookups then behave
  // as if there were no table at all.
  std::optional<std::vector<Language>> Languages = std::vector<Language>{};

  static void describe(ClassBuilder<TranslationData>& b);
  void onFieldsLoaded() override { buildIndex(); }

  // Rebuilds the lookup index from the fields. Loading does it; code that
  // fills a table by hand calls it before the first lookup.
  void buildIndex();

  // Position in `Languages` of the first record with this code, or -1.
  int32_t languagePosition(std::string_view code) const;
  // A string id's slot in the index, or -1 when no record has it.
  int32_t slotOf(std::string_view stringId) const;
  // The first entry with the slot's id in the language at `position`
  // (-1 for `OriginalText`), or null.
  const TranslationEntry* entryAt(int32_t position, int32_t slot) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Positions = std::unordered_map<std::string, int32_t, Hash, std::equal_to<>>;

  Positions languages_;
  Positions slots_;
  // Per slot, one cell for `OriginalText` then one per language: the index
  // of the first matching entry, or -1.
  std::vector<int32_t> cells_;
  size_t stride_ = 1;
};

}  // namespace nuko
