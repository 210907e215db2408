#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneEvent.h"
#include "platform/ui/TextLabel.h"

namespace nuko {

// A grown-up check: a panel that asks a small sum or difference and offers
// three answers, one of them right. The first answer closes the panel and
// raises `correctAnswer` or `incorrectAnswer`.
class CheckParental : public ComponentOf<CheckParental> {
 public:
  static void describe(ClassBuilder<CheckParental>& b);

  Ref<TextLabel> textResult;
  std::array<Ref<TextLabel>, 3> answers;
  SceneEvent<> correctAnswer;
  SceneEvent<> incorrectAnswer;
  // State, drawn by setResult.
  int32_t buttonOKIndex = 0;
  int32_t buttonOKNumber = 0;
  int32_t buttonAnswer2 = 0;
  int32_t buttonAnswer3 = 0;

  // Opens the panel with a new question.
  void show();
  // Draws a question, its right answer, its place and two wrong answers.
  void setResult();
  // Closes the panel, then raises the event for a right or wrong answer.
  void checkParentalAnswer(int32_t index);

  // The back key closes the open panel, and only that.
  void onFrame() override;

 private:
  // A wrong answer: never the right one, never 0.
  int32_t drawWrongAnswer();
  void setLabel(int32_t index, int32_t number);
};

}  // namespace nuko
