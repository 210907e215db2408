/*
 * Drives a button, a toggle, a slider, a label and a fade loaded from one scene file, and checks
 * the state they end in, the events they send and the trace records they leave. The first three
 * have authored events that call the Recorder on the Ui node, which the fixture keeps as sink.
 * Each test gets a fresh directory and runtime and finds its widget by path.
 */
#include <gtest/gtest.h>

#include "platform/TestComponents.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/SliderControl.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/ToggleControl.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Recorder kind is registered before the scene that names it is opened. The journal is not
    // part of the fixture, so it is emptied for each test.
    registerTestComponents();
    journal().clear();
    content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/s.json"}}}});
    content.writeJson(
        "scenes/s.json",
        {{"nodes",
          {{{"name", "Ui"},
            {"components", {{{"kind", "Recorder"}, {"tag", "sink"}}}},
            {"children",
             {{{"name", "Play"},
               {"components",
                {{{"kind", "ButtonControl"},
                  {"onClick", {{{"target", "Ui"}, {"kind", "Recorder"}, {"method", "Hit"}}}}}}}},
              {{"name", "Voice"},
               {"components",
                {{{"kind", "ToggleControl"},
                  {"isOn", true},
                  {"onValueChanged",
                   {{{"target", "Ui"},
                     {"kind", "Recorder"},
                     {"method", "SetText"},
                     {"arg", "changed"}}}}}}}},
              {{"name", "Volume"},
               {"components",
                {{{"kind", "SliderControl"},
                  {"minValue", 0},
                  {"maxValue", 10},
                  {"value", 42},
                  {"onValueChanged",
                   {{{"target", "Ui"}, {"kind", "Recorder"}, {"method", "SetFloat"}}}}}}}},
              {{"name", "Title"}, {"components", {{{"kind", "TextLabel"}, {"text", "Hello"}}}}},
              {{"name", "Panel"},
               {"components", {{{"kind", "GroupAlpha"}, {"alpha", 0.5}}}}}}}}}}});
    // Recording starts before the scene opens, because the label's first record, "Hello", comes
    // from loading.
    rt.trace().setRecording(true);
    ASSERT_TRUE(rt.openScene(0));
    sink = rt.find("Ui")->getComponent<Recorder>();
  }
  // The path must name a node that carries a T, as both lookups are dereferenced at once.
  template <class T>
  T& widget(const char* path) {
    return *rt.find(path)->getComponent<T>();
  }
  // content stands before rt because members are built in this order and rt's initializer asks for
  // its path.
  TempDir content;
  Runtime rt{{content.path()}};
  Recorder* sink = nullptr;
};

TEST_F(WidgetTest, AButtonClicksOnlyWhenInteractableAndShown) {
  auto& play = widget<ButtonControl>("Ui/Play");
  EXPECT_TRUE(play.press());
  play.setInteractable(false);
  EXPECT_FALSE(play.press());
  // Interactable again, so that the next refusal can come only from the inactive node.
  play.setInteractable(true);
  play.node().setActive(false);
  EXPECT_FALSE(play.press());
  EXPECT_EQ(sink->hits, 1);
  ASSERT_EQ(rt.trace().recordsOf("click").size(), 1u);
  EXPECT_EQ(rt.trace().recordsOf("click")[0]["node"], "Ui/Play");
}

TEST_F(WidgetTest, AToggleReportsOnlyRealChangesWithTheNewValue) {
  auto& voice = widget<ToggleControl>("Ui/Voice");
  std::vector<bool> seen;
  voice.onValueChanged.addListener([&](bool on) { seen.push_back(on); });
  voice.setIsOn(true);  // already on
  EXPECT_TRUE(voice.press());
  // Back on with no event and no trace record, so the next line is a real change and the listener
  // sees false a second time.
  voice.setIsOnWithoutNotify(true);
  voice.setIsOn(false);
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
  EXPECT_EQ(sink->lastText, "changed");
  EXPECT_EQ(rt.trace().recordsOf("toggle").size(), 2u);
}

TEST_F(WidgetTest, ASliderKeepsItsValueInsideItsRange) {
  auto& volume = widget<SliderControl>("Ui/Volume");
  EXPECT_EQ(volume.value(), 10);  // the authored 42, clamped on load
  struct Case {
    float min, max, set, want;
  };
  // The value is set after both ends, so what the previous case left does not matter. In the range
  // 10..0, 12 is held to the larger end, 10, though that is the minimum field.
  const Case cases[] = {{0, 10, 5, 5},
                        {0, 10, -3, 0},
                        {0, 10, 11, 10},
                        {2, 4, 3.5f, 3.5f},
                        {2, 4, 1, 2},
                        // A range authored backwards holds what lies between its ends.
                        {10, 0, 12, 10},
                        {10, 0, 4, 4}};
  for (const Case& c : cases) {
    volume.setMinValue(c.min);
    volume.setMaxValue(c.max);
    volume.setValue(c.set);
    EXPECT_EQ(volume.value(), c.want) << c.min << ".." << c.max << " set " << c.set;
  }
  volume.setMinValue(0);
  volume.setMaxValue(10);
  volume.setValue(7);
  EXPECT_EQ(sink->lastFloat, 7);
  volume.setMaxValue(5);  // the value follows a shrinking range
  EXPECT_EQ(volume.value(), 5);
  // A value pulled in by its range sends the event too, just as setValue does.
  EXPECT_EQ(sink->lastFloat, 5);
}

TEST_F(WidgetTest, LabelsAndFadesShowInTheTrace) {
  auto& title = widget<TextLabel>("Ui/Title");
  title.setText("Hello");  // unchanged
  title.setText("Good night");
  std::vector<std::string> texts;
  for (auto& r : rt.trace().recordsOf("text")) texts.push_back(r["text"]);
  EXPECT_EQ(texts, (std::vector<std::string>{"Hello", "Good night"}));

  auto& panel = widget<GroupAlpha>("Ui/Panel");
  // -1 is held to 0 and 3 to 1. The steps to 0.25 and 0.5 leave no record; the trace holds only
  // the arrivals at the two ends.
  for (float a : {0.25f, -1.0f, 0.5f, 3.0f}) panel.setAlpha(a);
  EXPECT_EQ(panel.alpha(), 1);
  std::vector<float> ends;
  for (auto& r : rt.trace().recordsOf("alpha")) ends.push_back(r["alpha"]);
  EXPECT_EQ(ends, (std::vector<float>{0, 1}));
}

}  // namespace
}  // namespace nuko::test
