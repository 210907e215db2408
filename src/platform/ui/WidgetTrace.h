#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneNode.h"

namespace nuko {

// Writes a trace record about a widget, with its node's path first. Widgets
// changed while their tree is still being built (out of the world) leave no
// record: nobody sees them yet.
inline void traceWidget(const Component& widget, std::string_view event,
                        nlohmann::ordered_json fields = nlohmann::ordered_json::object()) {
  Runtime* rt = widget.node().runtime();
  if (!rt || !widget.node().inWorld() || !rt->trace().enabled()) return;
  nlohmann::ordered_json record = {{"node", widget.node().path()}};
  for (auto& [key, value] : fields.items()) record[key] = std::move(value);
  rt->trace().emit(event, std::move(record));
}

}  // namespace nuko
