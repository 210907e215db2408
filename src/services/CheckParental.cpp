/*
 * Runs a small arithmetic question on a panel with three answer labels. show activates the node
 * and has setResult draw the question, the right answer's place and the wrong numbers;
 * checkParentalAnswer later compares the pressed index with that place, not the numbers. The back
 * key closes the panel without raising either event.
 */
#include "services/CheckParental.h"

#include <string>

#include "platform/input/InputSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Runtime.h"

namespace nuko {

void CheckParental::describe(ClassBuilder<CheckParental>& b) {
  b.kind("CheckParental");
  b.field("textResult", &CheckParental::textResult).required();
  b.field("answers", &CheckParental::answers);
  b.field("correctAnswer", &CheckParental::correctAnswer);
  b.field("incorrectAnswer", &CheckParental::incorrectAnswer);
  b.method<&CheckParental::show>("show");
  b.method<&CheckParental::setResult>("setResult");
  b.method<&CheckParental::checkParentalAnswer>("checkParentalAnswer");
}

void CheckParental::show() {
  node().setActive(true);
  setResult();
}

void CheckParental::onFrame() {
  auto& input = runtime().system<InputSystem>();
  if (!input.backKeyPressed()) return;
  input.takeBackKey();
  node().setActive(false);
  runtime().trace().emit("gate", {{"closed", "back"}});
}

int32_t CheckParental::drawWrongAnswer() {
  // Draws from 1 to 9, or 1 to 19 for a right answer of 11 or more; both
  // ranges hold another number, so the redraw ends.
  const int32_t high = buttonOKNumber <= 10 ? 10 : 20;
  Random& random = runtime().random();
  int32_t n = random.range(1, high);
  while (n == buttonOKNumber) n = random.range(1, high);
  return n;
}

void CheckParental::setResult() {
  Random& random = runtime().random();
  const int32_t a = random.range(1, 10);
  const int32_t b = random.range(1, 10);
  // The upper bound is left out, so this gives 0, 1 or 2, an index into `answers`.
  buttonOKIndex = random.range(0, 3);
  const int32_t operation = random.range(0, 2);

  std::string question;
  if (operation == 0) {
    buttonOKNumber = a + b;
    question = std::to_string(a) + " + " + std::to_string(b);
  } else if (a < b) {
    // The smaller number is taken from the larger, so the answer is never negative: 3 and 7 ask "7
    // - 3". Equal numbers give 0.
    buttonOKNumber = b - a;
    question = std::to_string(b) + " - " + std::to_string(a);
  } else {
    buttonOKNumber = a - b;
    question = std::to_string(a) + " - " + std::to_string(b);
  }
  textResult->setText(question);
  setLabel(buttonOKIndex, buttonOKNumber);

  // drawWrongAnswer reads buttonOKNumber, so the right answer must be settled before this.
  buttonAnswer2 = drawWrongAnswer();
  buttonAnswer3 = drawWrongAnswer();  // not compared with the first

  // The two other labels, in increasing index order.
  const int32_t wrong[2] = {buttonAnswer2, buttonAnswer3};
  int next = 0;
  // With the right answer at 1, labels 0 and 2 get wrong[0] and wrong[1].
  for (int32_t i = 0; i < 3; ++i) {
    if (i != buttonOKIndex) setLabel(i, wrong[next++]);
  }
}

void CheckParental::setLabel(int32_t index, int32_t number) {
  // An unset label is a scene error; the others still show their answers.
  if (TextLabel* label = answers[static_cast<size_t>(index)].get()) {
    label->setText(std::to_string(number));
  }
}

void CheckParental::checkParentalAnswer(int32_t index) {
  // Closed before the event, so a listener that calls show() leaves the panel open.
  node().setActive(false);
  if (index == buttonOKIndex) {
    correctAnswer.invoke();
  } else {
    incorrectAnswer.invoke();
  }
}

}  // namespace nuko
