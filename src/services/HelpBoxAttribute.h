#pragma once

#include <string>
#include <utility>

#include "tween/UINumberTween.h"

namespace nuko {

// A help box shown under a field by the authoring tools. It is field
// metadata, not behaviour: applied right after the field is declared, it
// sets the field's help text and the box's height, which the tools read
// from the class description (`nuko components` prints them).
//
//   b.field("StringFormat", &UINumberTween::StringFormat);
//   numberFormatHelp().applyTo(b);
struct HelpBoxAttribute {
  std::string helpMessage;
  float helpHeight = 0;

  HelpBoxAttribute(std::string helpMessage, float height)
      : helpMessage(std::move(helpMessage)), helpHeight(height) {}

  // To the field declared last on a class or record builder.
  template <class Builder>
  Builder& applyTo(Builder& builder) const {
    return builder.help(helpMessage, helpHeight);
  }
};

// The help box of a number label's format string.
inline HelpBoxAttribute numberFormatHelp() {
  return HelpBoxAttribute(std::string(UINumberTween::kStringFormatHelp),
                          UINumberTween::kStringFormatHelpHeight);
}

}  // namespace nuko
