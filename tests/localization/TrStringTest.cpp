/*
 * Checks when a TrString writes a line into its TextLabel, which line it takes and what leaves the
 * label alone. Tests build a label and component with make(), run a frame for the automatic fill,
 * then call UseIndex(), UseRandom() or resetTranslate() and compare the label with CurrentIndex.
 * The label starts as "authored", so a write that should not have happened shows up at once.
 */
#include <set>

#include "localization/LocalizedFixture.h"
#include "localization/TrString.h"

namespace nuko::test {
namespace {

class TrStringTest : public LocalizedTest {
 protected:
  // A label with authored text and a TrString over three lines.
  TrString& make(std::vector<std::string> ids, int32_t index = -1, bool fillOnStart = true,
                 bool fillRandom = false) {
    // Each call adds another root and points label at the newest one, so a test that makes several
    // must keep the earlier labels itself.
    SceneNode& n = rt->createRoot("Subtitle");
    label = &n.addComponent<TextLabel>();
    label->setText("authored");
    TrString& s = n.addComponent<TrString>();
    s.TextToWrite = label;
    s.CurrentIndex = index;
    s.FillOnStart = fillOnStart;
    s.FillRandom = fillRandom;
    // No test expects this element text in the label: a line without a translation shows the
    // table's text or the id instead.
    for (auto& id : ids) s.strings.push_back({"as written", id});
    return s;
  }
  TextLabel* label = nullptr;
};

TEST_F(TrStringTest, FirstFrameFillsOnlyWhenAskedAndOnlyWithAValidIndex) {
  struct Case {
    int32_t index;
    bool fillOnStart;
    const char* shown;
  };
  const Case cases[] = {
      {-1, true, "authored"},  // the default index: nothing yet
      {1, true, "Sleep well"},
      {1, false, "authored"},
      {3, true, "authored"},
  };
  std::vector<std::pair<TrString*, TextLabel*>> made;
  for (const Case& c : cases) {
    TrString& s = make({"line_0", "line_1", "line_2"}, c.index, c.fillOnStart);
    made.emplace_back(&s, label);
  }
  for (auto& [s, l] : made) EXPECT_EQ(l->text(), "authored");  // nothing before the first frame
  rt->runFrame();
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].second->text(), cases[i].shown) << i;
    // An index that cannot be used is left as it was, not corrected: 3, one past the last of three
    // lines, is still 3 after the frame.
    EXPECT_EQ(made[i].first->CurrentIndex, cases[i].index) << i;
  }
}

// The range is checked before CurrentIndex is stored, so a refused index loses neither the line
// shown nor the place in the list. Even -1, the default index, cannot be used to go back to
// "nothing chosen".
TEST_F(TrStringTest, UseIndexOutsideTheListChangesNothing) {
  TrString& s = make({"line_0", "line_1", "line_2"});
  rt->runFrame();
  s.UseIndex(1);
  EXPECT_EQ(label->text(), "Sleep well");
  for (int32_t i : {3, -1, 100}) {
    s.UseIndex(i);
    EXPECT_EQ(s.CurrentIndex, 1) << i;
    EXPECT_EQ(label->text(), "Sleep well") << i;
  }
  s.UseIndex(0);
  EXPECT_EQ(label->text(), "Good night");
}

TEST_F(TrStringTest, UseRandomOnOneLineAlwaysTakesLineZero) {
  TrString& s = make({"line_2"});
  rt->runFrame();
  for (int i = 0; i < 20; ++i) {
    // Moves the index away before each draw, so that 0 afterwards can only come from UseRandom().
    s.CurrentIndex = 5;
    s.UseRandom();
    EXPECT_EQ(s.CurrentIndex, 0);
  }
  EXPECT_EQ(label->text(), "Sweet dreams");
}

// With index -1 an ordinary first fill would write nothing, so the changed label shows that
// FillRandom made the draw. If draws are even, the chance that 60 of them miss some line is about
// 3 * (2/3)^60, below one in a billion.
TEST_F(TrStringTest, UseRandomDrawsEveryLineAndFillRandomUsesItOnTheFirstFrame) {
  TrString& s = make({"line_0", "line_1", "line_2"}, -1, true, true);
  rt->runFrame();
  EXPECT_GE(s.CurrentIndex, 0);
  EXPECT_LE(s.CurrentIndex, 2);
  EXPECT_NE(label->text(), "authored");
  std::set<int32_t> seen;
  for (int i = 0; i < 60; ++i) {
    s.UseRandom();
    seen.insert(s.CurrentIndex);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
}

TEST_F(TrStringTest, AnEmptyListOrNoLabelLeavesEverythingAsItWas) {
  TrString& s = make({});
  rt->runFrame();
  s.UseRandom();
  EXPECT_EQ(s.CurrentIndex, 0);
  s.UseIndex(0);
  s.resetTranslate();
  EXPECT_EQ(label->text(), "authored");

  // This one has a valid index and fills on start, so the missing label is the only thing that
  // stops the write.
  TrString& unbound = make({"line_0"}, 0);
  unbound.TextToWrite.reset();
  rt->runFrame();
  unbound.UseIndex(0);
  unbound.resetTranslate();
  EXPECT_EQ(label->text(), "authored");
  EXPECT_TRUE(rt->log().entries().empty());
}

TEST_F(TrStringTest, ElementIdsAreLookedUpInLowerCase) {
  // "SHOUT" finds the stored "shout"; "Mixed" asks for "mixed", which the
  // table (holding only "Mixed") lacks, so the id itself is shown.
  TrString& s = make({"SHOUT", "Mixed"}, 0);
  rt->runFrame();
  EXPECT_EQ(label->text(), "Hooray");
  s.UseIndex(1);
  EXPECT_EQ(label->text(), "mixed");
}

TEST_F(TrStringTest, ResetTranslateKeepsTheLineInTheNewLanguage) {
  TrString& s = make({"line_0", "line_1", "line_2"});
  rt->runFrame();
  s.UseIndex(2);
  EXPECT_EQ(label->text(), "Sweet dreams");
  setLanguage(7);
  s.resetTranslate();
  EXPECT_EQ(s.CurrentIndex, 2);
  EXPECT_EQ(label->text(), "Fais de beaux rêves");
  setLanguage(9);  // German lacks the line: the strings as written
  s.resetTranslate();
  EXPECT_EQ(label->text(), "Sweet dreams as written");
}

TEST_F(TrStringTest, FillsOnlyOnTheFirstFrameNotOnReactivation) {
  TrString& s = make({"line_0", "line_1"}, 0);
  rt->runFrame();
  EXPECT_EQ(label->text(), "Good night");
  // A text of its own makes a second fill visible: it would bring back "Good night".
  label->setText("changed");
  s.node().setActive(false);
  rt->runFrame();
  s.node().setActive(true);
  rt->runFrames(2);
  EXPECT_EQ(label->text(), "changed");
}

TEST_F(TrStringTest, TheReadOnlyIdsAreMarkedForTheTools) {
  const ClassInfo& info = classInfoOf<TrString>();
  EXPECT_TRUE(info.field("groupId")->meta.readOnly);
  EXPECT_FALSE(info.field("groupId")->meta.header.empty());
  EXPECT_FALSE(info.field("strings")->meta.readOnly);
  const auto& element = recordFields<TrString::TrStringElement>();
  ASSERT_EQ(element.size(), 2u);
  EXPECT_EQ(element[0].name, "OriginalText");
  EXPECT_FALSE(element[0].meta.readOnly);
  EXPECT_EQ(element[1].name, "stringId");
  EXPECT_TRUE(element[1].meta.readOnly);
}

}  // namespace
}  // namespace nuko::test
