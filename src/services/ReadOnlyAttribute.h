#pragma once

namespace nuko {

// Marks a field as shown but not editable in the authoring tools (ids that
// content generation fills in, state worked out at run time). Field
// metadata only: applied right after the field is declared, it sets the
// field's read-only flag in the class description.
//
//   b.field("stringId", &TrString::stringId);
//   ReadOnlyAttribute().applyTo(b);
struct ReadOnlyAttribute {
  template <class Builder>
  Builder& applyTo(Builder& builder) const {
    return builder.readOnly();
  }
};

}  // namespace nuko
