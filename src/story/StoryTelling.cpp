#include "story/StoryTelling.h"

#include "platform/scene/FieldCodec.h"

namespace nuko {

namespace {
}

void StoryTelling::describe(ClassBuilder<StoryTelling>& b) {
  b.kind("StoryTelling");
  // Every branch is opened by its own operation, so a story lacking one is
  // a content error found at load, not a crash at the choice.
  b.field("Branch_A", &StoryTelling::Branch_A).required();
  b.field("Branch_B", &StoryTelling::Branch_B).required();
  b.field("Branch_C", &StoryTelling::Branch_C).required();
  b.field("Branch_A1", &StoryTelling::Branch_A1).required();
  b.field("Branch_A2", &StoryTelling::Branch_A2).required();
  b.field("Branch_B1", &StoryTelling::Branch_B1).required();
  b.field("Branch_B2", &StoryTelling::Branch_B2).required();
  b.field("Branch_C1", &StoryTelling::Branch_C1).required();
  b.field("Branch_C2", &StoryTelling::Branch_C2).required();
  b.method<&StoryTelling::OpenA>("OpenA");
  b.method<&StoryTelling::OpenB>("OpenB");
  b.method<&StoryTelling::OpenC>("OpenC");
  b.method<&StoryTelling::OpenA1>("OpenA1");
  b.method<&StoryTelling::OpenA2>("OpenA2");
  b.method<&StoryTelling::OpenB1>("OpenB1");
  b.method<&StoryTelling::OpenB2>("OpenB2");
  b.method<&StoryTelling::OpenC1>("OpenC1");
  b.method<&StoryTelling::OpenC2>("OpenC2");
}

void StoryTelling::onFirstFrame() {
  for (auto* branch : {&Branch_A, &Branch_B, &Branch_C, &Branch_A1, &Branch_A2, &Branch_B1,
                       &Branch_B2, &Branch_C1, &Branch_C2}) {
    (*branch)->setActive(false);
  }
}

}  // namespace nuko
