/*
 * Builds and reads a grid over the translation table. A string id gives a row (its slot), a
 * language gives a column, and the cell holds the entry's index in that language's list. One slot
 * can thus be tried against several languages without another search for the id. The cells refer
 * to the fields by index, so a change to the fields needs a new buildIndex before the next lookup.
 */
#include "localization/TranslationData.h"

namespace nuko {


void TranslationData::TranslationEntry::describe(RecordBuilder<TranslationEntry>& b) {
  b.field("grougId", &TranslationEntry::grougId);
  b.field("stringId", &TranslationEntry::stringId);
  b.field("translation", &TranslationEntry::translation);
}

void TranslationData::Language::describe(RecordBuilder<Language>& b) {
  b.field("languageId", &Language::languageId);
  b.field("translations", &Language::translations);
}

void TranslationData::describe(ClassBuilder<TranslationData>& b) {
  b.kind("TranslationData");
  b.field("nextStringId", &TranslationData::nextStringId);
  b.field("OriginalText", &TranslationData::OriginalText);
  b.field("Languages", &TranslationData::Languages);
}

void TranslationData::buildIndex() {
  languages_.clear();
  slots_.clear();
  cells_.clear();
  const std::vector<Language> none;
  const std::vector<Language>& langs = Languages ? *Languages : none;
  stride_ = langs.size() + 1;
  for (size_t p = 0; p < langs.size(); ++p) {
    // A repeated code keeps the position stored first.
    languages_.try_emplace(langs[p].languageId, static_cast<int32_t>(p));
  }
  auto add = [this](const Language& language, size_t column) {
    for (size_t e = 0; e < language.translations.size(); ++e) {
      // The size is taken before the insertion, so a new id gets the next free slot. Its row is
      // appended right after, which keeps cells_ at one full row per slot.
      auto [it, fresh] = slots_.try_emplace(language.translations[e].stringId,
                                            static_cast<int32_t>(slots_.size()));
      if (fresh) cells_.resize(cells_.size() + stride_, -1);
      // With two languages the stride is 3, so slot 4 in the second language is cell 4 * 3 + 2 =
      // 14.
      int32_t& cell = cells_[static_cast<size_t>(it->second) * stride_ + column];
      if (cell < 0) cell = static_cast<int32_t>(e);  // the first entry wins
    }
  };
  add(OriginalText, 0);
  for (size_t p = 0; p < langs.size(); ++p) add(langs[p], p + 1);
}

int32_t TranslationData::languagePosition(std::string_view code) const {
  auto it = languages_.find(code);
  return it == languages_.end() ? -1 : it->second;
}

int32_t TranslationData::slotOf(std::string_view stringId) const {
  auto it = slots_.find(stringId);
  return it == slots_.end() ? -1 : it->second;
}

const TranslationData::TranslationEntry* TranslationData::entryAt(int32_t position,
                                                                  int32_t slot) const {
  if (slot < 0) return nullptr;
  // Position -1 becomes column 0. Anything lower turns into a huge unsigned number and fails the
  // check below.
  size_t column = static_cast<size_t>(position + 1);
  if (column >= stride_) return nullptr;
  size_t cell = static_cast<size_t>(slot) * stride_ + column;
  // A cell of -1 means the id is known from another column but has no entry in this one.
  if (cell >= cells_.size() || cells_[cell] < 0) return nullptr;
  const Language& language = position < 0 ? OriginalText : (*Languages)[position];
  return &language.translations[static_cast<size_t>(cells_[cell])];
}

}  // namespace nuko
