/*
 * Checks the parental gate's arithmetic questions by drawing each of them twice: once in the gate
 * and once in `replay`, from a second source with the same seed. The two agree only while both
 * draw in the same order and from the same ranges, so a change to the draws of one needs the same
 * change in the other. The fixture builds a panel with a question and three answer labels and
 * notes which event was raised and whether the panel was still active then. The later tests answer
 * and show the panel, directly and by name.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "platform/scene/Runtime.h"
#include "services/CheckParental.h"

namespace nuko::test {
namespace {

// The draws of one question, replayed from a twin of the runtime's source:
// a, b, the right label, the operation, then each wrong answer with its
// redraws.
struct Draws {
  int32_t a, b, index, operation, ok, wrong2, wrong3;
};
// The upper bound of `range` is left out: range(1, 10) gives 1 to 9 and range(0, 3) gives a label
// from 0 to 2.
Draws replay(Random& r) {
  Draws d{};
  d.a = r.range(1, 10);
  d.b = r.range(1, 10);
  d.index = r.range(0, 3);
  d.operation = r.range(0, 2);
  // Operation 0 adds. Otherwise the smaller number is taken from the larger, so 2 and 7 give 5 and
  // no answer is below 0.
  d.ok = d.operation == 0 ? d.a + d.b : (d.a < d.b ? d.b - d.a : d.a - d.b);
  // Wrong answers reach 9 for a right answer up to 10, and 19 for a larger one.
  int32_t high = d.ok <= 10 ? 10 : 20;
  // A draw that hits the right answer is thrown away and drawn again. The number of draws
  // therefore varies, and the twin must repeat the redraws to stay in step. The two wrong answers
  // are not compared with each other.
  do d.wrong2 = r.range(1, high);
  while (d.wrong2 == d.ok);
  do d.wrong3 = r.range(1, high);
  while (d.wrong3 == d.ok);
  return d;
}

class CheckParentalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = &rt.createRoot("Gate");
    gate = &panel->addComponent<CheckParental>();
    gate->textResult = &panel->createChild("Question").addComponent<TextLabel>();
    for (size_t i = 0; i < 3; ++i) {
      labels[i] = &panel->createChild("Answer" + std::to_string(i)).addComponent<TextLabel>();
      gate->answers[i] = labels[i];
    }
    gate->correctAnswer.addListener(
        [this] { heard.push_back(panel->activeSelf() ? "right+" : "right"); });
    gate->incorrectAnswer.addListener(
        [this] { heard.push_back(panel->activeSelf() ? "wrong+" : "wrong"); });
  }
  std::vector<std::string> shown() const {
    return {labels[0]->text(), labels[1]->text(), labels[2]->text()};
  }
  // The first seed whose question reads `question`.
  std::optional<uint64_t> seedFor(const std::string& question) {
    // Tries seeds until the gate asks the wanted question. The gate is left holding that question,
    // so the caller can read its numbers straight away.
    for (uint64_t seed = 1; seed < 20000; ++seed) {
      rt.random().reseed(seed);
      gate->setResult();
      if (gate->textResult->text() == question) return seed;
    }
    return std::nullopt;
  }
  // What the labels must show for these draws, by the right label's index.
  static std::vector<std::string> expectedLabels(const Draws& d) {
    std::vector<std::string> out(3);
    int32_t wrong[2] = {d.wrong2, d.wrong3};
    int next = 0;
    for (int32_t i = 0; i < 3; ++i) {
      // The wrong answers fill the other labels from left to right: with the right answer on label
      // 1 the row is wrong2, right, wrong3.
      out[static_cast<size_t>(i)] = std::to_string(i == d.index ? d.ok : wrong[next++]);
    }
    return out;
  }

  Runtime rt;
  SceneNode* panel = nullptr;
  CheckParental* gate = nullptr;
  std::array<TextLabel*, 3> labels{};
  std::vector<std::string> heard;
};

TEST_F(CheckParentalTest, TheBoundaryQuestionsTakeTheirWrongAnswersFromTheRightRange) {
  struct Case {
    const char* question;
    int32_t ok;
    int32_t highestWrong;
  };
  // The right answers lie at 0, at 10, which still counts as small, and at 18, the largest sum; 7
  // - 2 shows the order of the two numbers.
  for (Case c :
       {Case{"4 - 4", 0, 9}, Case{"1 + 9", 10, 9}, Case{"9 + 9", 18, 19}, Case{"7 - 2", 5, 9}}) {
    auto seed = seedFor(c.question);
    ASSERT_TRUE(seed) << c.question;
    EXPECT_EQ(gate->buttonOKNumber, c.ok) << c.question;
    EXPECT_EQ(labels[static_cast<size_t>(gate->buttonOKIndex)]->text(), std::to_string(c.ok));
    for (int32_t wrong : {gate->buttonAnswer2, gate->buttonAnswer3}) {
      EXPECT_GE(wrong, 1) << c.question;
      EXPECT_LE(wrong, c.highestWrong) << c.question;
      EXPECT_NE(wrong, c.ok) << c.question;
    }
    Random twin(*seed);
    Draws d = replay(twin);
    EXPECT_EQ(shown(), expectedLabels(d)) << c.question;
    // The larger number first, whatever order it was drawn in.
    if (std::string(c.question) == "7 - 2") {
      EXPECT_TRUE(d.a == 7 || d.b == 7);
    }
  }
}

TEST_F(CheckParentalTest, ManySeededQuestionsFollowTheDrawsAndStayInTheirRanges) {
  std::set<int32_t> sums, differences, wrongForSmall, wrongForLarge;
  bool sameWrongTwice = false;
  bool sawIndex[3] = {};
  for (uint64_t seed = 1; seed <= 3000; ++seed) {
    rt.random().reseed(seed);
    Random twin(seed);
    gate->setResult();
    Draws d = replay(twin);
    ASSERT_EQ(gate->buttonOKIndex, d.index) << seed;
    ASSERT_EQ(gate->buttonOKNumber, d.ok) << seed;
    ASSERT_EQ(gate->buttonAnswer2, d.wrong2) << seed;
    ASSERT_EQ(gate->buttonAnswer3, d.wrong3) << seed;
    ASSERT_EQ(shown(), expectedLabels(d)) << seed;
    const std::string& q = gate->textResult->text();
    if (d.operation == 0) {
      ASSERT_EQ(q, std::to_string(d.a) + " + " + std::to_string(d.b));
      sums.insert(d.ok);
    } else {
      ASSERT_EQ(q, std::to_string(std::max(d.a, d.b)) + " - " + std::to_string(std::min(d.a, d.b)));
      differences.insert(d.ok);
    }
    // Sorted by the same limit of 10 that picks the range, so each set should fill its own range
    // to both ends.
    for (int32_t w : {d.wrong2, d.wrong3}) (d.ok <= 10 ? wrongForSmall : wrongForLarge).insert(w);
    sameWrongTwice |= d.wrong2 == d.wrong3;
    sawIndex[d.index] = true;
  }
  // Two numbers from 1 to 9 give sums from 2 to 18, 17 values, and differences from 0 to 8, 9
  // values. Both sets must be complete.
  EXPECT_EQ(*sums.begin(), 2);
  EXPECT_EQ(*sums.rbegin(), 18);
  EXPECT_EQ(sums.size(), 17u);
  EXPECT_EQ(*differences.begin(), 0);
  EXPECT_EQ(*differences.rbegin(), 8);
  EXPECT_EQ(differences.size(), 9u);
  EXPECT_EQ(*wrongForSmall.begin(), 1);
  EXPECT_EQ(*wrongForSmall.rbegin(), 9);
  EXPECT_EQ(*wrongForLarge.begin(), 1);
  EXPECT_EQ(*wrongForLarge.rbegin(), 19);
  EXPECT_TRUE(sameWrongTwice);  // the two wrong labels may agree
  EXPECT_TRUE(sawIndex[0] && sawIndex[1] && sawIndex[2]);
}

TEST_F(CheckParentalTest, WithTheRightAnswerOnLabelOneTheWrongOnesGoAroundIt) {
  for (uint64_t seed = 1;; ++seed) {
    // The loop has no end of its own, so this stops it if the right answer never lands on label 1.
    ASSERT_LT(seed, 1000u);
    rt.random().reseed(seed);
    gate->setResult();
    if (gate->buttonOKIndex != 1) continue;
    EXPECT_EQ(shown(), (std::vector<std::string>{std::to_string(gate->buttonAnswer2),
                                                 std::to_string(gate->buttonOKNumber),
                                                 std::to_string(gate->buttonAnswer3)}));
    break;
  }
}

TEST_F(CheckParentalTest, AnyAnswerClosesThePanelBeforeItsOneEventIsRaised) {
  struct Case {
    int32_t offset;  // from the right index; out of 0 to 2 counts as wrong too
    bool absolute;
    const char* event;
  };
  for (Case c : {Case{0, false, "right"}, Case{1, false, "wrong"}, Case{2, false, "wrong"},
                 Case{-1, true, "wrong"}, Case{3, true, "wrong"}}) {
    heard.clear();
    // The answer before closed the panel, so each round opens it again, which also draws a new
    // question.
    gate->show();
    EXPECT_TRUE(panel->activeSelf());
    // Relative offsets wrap around: with the right answer on label 2, an offset of 1 presses label
    // 0. The absolute ones, -1 and 3, lie outside the labels.
    int32_t index = c.absolute ? c.offset : (gate->buttonOKIndex + c.offset) % 3;
    gate->checkParentalAnswer(index);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(heard, std::vector<std::string>{c.event}) << index;
  }
}

TEST_F(CheckParentalTest, ShowingThePanelTwiceDrawsTwoQuestionsByName) {
  panel->setActive(false);
  rt.random().reseed(42);
  Random twin(42);
  Draws first = replay(twin);
  // Taken from the same source, directly after the first question. This matches only if `show`
  // uses no other random numbers.
  Draws second = replay(twin);
  ASSERT_TRUE(panel->callByName(Name("show")));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(shown(), expectedLabels(first));
  ASSERT_TRUE(panel->callByName(Name("show")));
  EXPECT_EQ(shown(), expectedLabels(second));
  EXPECT_EQ(gate->buttonOKNumber, second.ok);
  // Answers with the second question's label, so the gate must have let go of the first.
  ASSERT_TRUE(panel->callByName(Name("checkParentalAnswer"), Value(second.index)));
  EXPECT_EQ(heard, std::vector<std::string>{"right"});
}

}  // namespace
}  // namespace nuko::test
