/*
 * Loads narration banks in two stages and answers lookups by language and id. While the bank
 * loads, the codec checks the shape of a language's lines and keeps their JSON with the place it
 * came from. The first lookup that reaches that language turns the JSON into entries through
 * `lines`, and later lookups use the stored entries. The lookup without a code asks the
 * translation service for one and passes it to the other.
 */
#include "audio/TrSoundsData.h"

#include "localization/Translation.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Runtime.h"

namespace nuko {

void AudioEntry::describe(RecordBuilder<AudioEntry>& b) {
  b.field("stringId", &AudioEntry::stringId);
  b.field("voice", &AudioEntry::voice);
}

bool FieldCodec<WrittenNarrations>::read(WrittenNarrations& m, const Json& j, LoadContext& ctx) {
  // Dropped before any check, so a failed read leaves no earlier lines behind.
  m.pending.reset();
  if (!j.is_array()) return ctx.fail("expected a list");
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope at(ctx, i);
    if (!j[i].is_object()) return ctx.fail("expected an object");
    for (auto it = j[i].begin(); it != j[i].end(); ++it) {
      LoadContext::Scope key(ctx, it.key());
      if (it.key() == "stringId") {
        if (!it->is_string()) return ctx.fail("expected a string");
      } else if (it.key() == "voice") {
        // Null is accepted: it is an entry whose voice has no clip.
        if (!it->is_null() && !it->is_string()) return ctx.fail("expected an asset name or null");
      } else {
        return ctx.fail("no field named \"" + it.key() + "\"");
      }
    }
  }
  // The store, file and pointer are saved with the JSON because this load context is gone when the
  // entries are read.
  auto lines = std::make_shared<WrittenNarrations::Lines>();
  lines->lines = j;
  lines->store = ctx.store();
  lines->file = ctx.file();
  lines->pointer = ctx.pointer();
  m.pending = std::move(lines);
  return true;
}

void Narration::describe(RecordBuilder<Narration>& b) {
  b.field("languageId", &Narration::languageId);
  b.field("narrations", &Narration::written);
}

const std::vector<AudioEntry>& TrSoundsData::lines(const Narration& n) const {
  if (!n.written.pending) return n.narrations;
  // Taken out before the read, so a failed read is not tried again at each lookup: `pending` is
  // empty from here on and the first test returns the stored list.
  std::shared_ptr<const WrittenNarrations::Lines> pending = std::move(n.written.pending);
  n.written.pending.reset();
  // Read as the bank's load would have read them, at their place in its
  // file: a clip that is missing is a warning there, and plays as silence.
  LoadContext ctx(pending->store, pending->file);
  // Holds the scopes open until the read is done, so that errors name the full path.
  std::vector<std::unique_ptr<LoadContext::Scope>> at;
  // Reopens one scope per pointer segment, skipping the leading slash.
  // "/voicesCollection/0/narrations" gives "voicesCollection", "0" and "narrations"; an empty
  // pointer opens none.
  for (size_t from = 1; from <= pending->pointer.size();) {
    size_t to = pending->pointer.find('/', from);
    if (to == std::string::npos) to = pending->pointer.size();
    at.push_back(std::make_unique<LoadContext::Scope>(
        ctx, std::string_view(pending->pointer).substr(from, to - from)));
    from = to + 1;
  }
  if (!FieldCodec<std::vector<AudioEntry>>::read(n.narrations, pending->lines, ctx)) {
    if (Runtime* rt = Runtime::currentOrNull()) {
      rt->log().warning(ctx.error() + "; the language's lines play as silence");
    }
    // Removes entries read before the failure, so the language is wholly silent rather than partly
    // voiced.
    n.narrations.clear();
  }
  return n.narrations;
}

void TrSoundsData::describe(ClassBuilder<TrSoundsData>& b) {
  b.kind("TrSoundsData");
  b.field("voicesCollection", &TrSoundsData::voicesCollection);
}

std::shared_ptr<const AudioClip> TrSoundsData::getAudioClip(std::string_view id) const {
  // Asking for the code may settle the language from the device.
  return getAudioClip(id, Translation::GetInstance().getSystemLanguage());
}

std::shared_ptr<const AudioClip> TrSoundsData::getAudioClip(std::string_view id,
                                                            std::string_view code) const {
  for (const Narration& n : voicesCollection) {
    if (n.languageId != code) continue;
    for (const AudioEntry& e : lines(n)) {
      if (e.stringId == id) return e.voice;
    }
    // The first narration with the code decides: a second one with the same code is not searched.
    return nullptr;
  }
  return nullptr;
}

}  // namespace nuko
