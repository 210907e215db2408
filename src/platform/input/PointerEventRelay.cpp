/*
 * Delivers a pointer event in two rounds, first to the matching entries and then to a bound event
 * that receives the position alone. Entries may change while handlers run, so the walk works from
 * a count taken before the first call and from copies of the handlers.
 */
#include "platform/input/PointerEventRelay.h"

#include <array>

#include "platform/scene/FieldCodec.h"

namespace nuko {


namespace {
constexpr std::array kKinds{
    EnumEntry{"PointerDown", static_cast<int32_t>(PointerEventKind::PointerDown)},
    EnumEntry{"PointerUp", static_cast<int32_t>(PointerEventKind::PointerUp)},
    EnumEntry{"BeginDrag", static_cast<int32_t>(PointerEventKind::BeginDrag)},
    EnumEntry{"Drag", static_cast<int32_t>(PointerEventKind::Drag)},
    EnumEntry{"EndDrag", static_cast<int32_t>(PointerEventKind::EndDrag)},
};
}  // namespace

std::span<const EnumEntry> enumEntries(PointerEventKind) {
  return kKinds;
}

void PointerEventRelay::describe(ClassBuilder<PointerEventRelay>& b) {
  b.kind("PointerEventRelay");
  b.field("onBeginDrag", &PointerEventRelay::onBeginDrag);
  b.field("onDrag", &PointerEventRelay::onDrag);
  b.field("onEndDrag", &PointerEventRelay::onEndDrag);
}

void PointerEventRelay::addEntry(PointerEventKind kind, Handler handler) {
  entries_.push_back({kind, std::move(handler)});
}

void PointerEventRelay::relay(PointerEventKind kind, const PointerEventData& data) {
  if (!isActiveAndEnabled()) return;
  // A handler may add entries (or destroy the node at the end of the frame):
  // walk by index over the entries there were when the event came.
  size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (entries_[i].kind != kind) continue;
    // Calling a copy matters: a handler that adds an entry can make entries_ reallocate, which
    // would destroy the function object while it still runs.
    Handler h = entries_[i].handler;
    h(data);
  }
  // PointerDown and PointerUp have no bound event and end with the entries.
  switch (kind) {
    case PointerEventKind::BeginDrag:
      onBeginDrag.invoke(data.position);
      break;
    case PointerEventKind::Drag:
      onDrag.invoke(data.position);
      break;
    case PointerEventKind::EndDrag:
      onEndDrag.invoke(data.position);
      break;
    default:
      break;
  }
}

}  // namespace nuko
