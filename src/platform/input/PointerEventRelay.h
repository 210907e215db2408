#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"

namespace nuko {

enum class PointerEventKind { PointerDown, PointerUp, BeginDrag, Drag, EndDrag };

std::span<const EnumEntry> enumEntries(PointerEventKind);

// What a pointer event carries: where the pointer is, in screen pixels, and
// how far it moved since the last event of the gesture.
struct PointerEventData {
  Vec2 position;
  Vec2 delta;
};

// Relays the pointer events of its node to listeners: entries added in code
// (each a kind and a handler, called in the order added) and the events
// bound in scene data, which carry the pointer position.
class PointerEventRelay : public ComponentOf<PointerEventRelay> {
 public:
  using Handler = std::function<void(const PointerEventData&)>;
  static void describe(ClassBuilder<PointerEventRelay>& b);

  void addEntry(PointerEventKind kind, Handler handler);
  size_t entryCount() const { return entries_.size(); }
  // Delivers one event to every entry of its kind, then to the bound event.
  void relay(PointerEventKind kind, const PointerEventData& data);

  SceneEvent<Vec2> onBeginDrag;
  SceneEvent<Vec2> onDrag;
  SceneEvent<Vec2> onEndDrag;

 private:
  struct Entry {
    PointerEventKind kind;
    Handler handler;
  };
  std::vector<Entry> entries_;
};

}  // namespace nuko
