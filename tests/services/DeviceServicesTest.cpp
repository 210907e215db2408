/*
 * Runs the requests to the device, the screen check and the weighted picks, each under a Runtime
 * set up for one platform, screen or seed. The services are reached through GetInstance, which
 * works with the living Runtime, so a test builds that first. For Android a recording bridge is
 * installed before SNativeMethods is first asked for, because the activity is looked up at that
 * moment. What crosses the bridge lands in a journal that the test keeps and reads afterwards.
 */
#include <gtest/gtest.h>

#include "platform/native/NativeBridge.h"
#include "platform/scene/Runtime.h"
#include "services/SNativeMethods.h"
#include "services/SUtils.h"

namespace nuko::test {
namespace {

// Keeps every crossing of the bridge, in order.
struct BridgeCall {
  std::string method;
  std::vector<NativeArg> args;
  uint64_t target = 0;
};
// Lives outside the bridge because the host takes the bridge over; through the journal the test
// can still read what happened.
struct BridgeJournal {
  std::vector<std::pair<std::string, std::string>> fieldReads;
  std::vector<BridgeCall> calls;
};

class RecordingBridge : public NativeBridge {
 public:
  explicit RecordingBridge(BridgeJournal& journal) : journal_(journal) {}
  NativeObject getStaticField(std::string_view className, std::string_view field) override {
    journal_.fieldReads.emplace_back(className, field);
    // The number 77 is arbitrary. It only has to come back as the target of later calls, which
    // shows that they go to the object read here.
    return NativeObject{77};
  }
  void callMethod(NativeObject target, std::string_view method,
                  std::span<const NativeArg> args) override {
    // Name and arguments arrive as views, so both are copied to be readable after the call.
    journal_.calls.push_back({std::string(method), {args.begin(), args.end()}, target.handle});
  }

 private:
  BridgeJournal& journal_;
};

RuntimeOptions on(RunPlatform platform) {
  RuntimeOptions o;
  o.device.platform = platform;
  return o;
}

TEST(SNativeMethodsTest, OnAndroidTheActivityGetsTheRequestsInOrder) {
  Runtime rt(on(RunPlatform::Android));
  BridgeJournal journal;
  rt.system<NativeBridgeHost>().install(std::make_unique<RecordingBridge>(journal));
  SNativeMethods& native = SNativeMethods::GetInstance();
  // One read is already there before any request is made: getting the instance looks up the
  // activity.
  ASSERT_EQ(journal.fieldReads.size(), 1u);
  EXPECT_EQ(journal.fieldReads[0].first, kNativePlayerClass);
  EXPECT_EQ(journal.fieldReads[0].second, "currentActivity");

  native.shareImage("/data/pic.png", "Nuko");
  native.showText("Hello", TextDuration::MT_LONG);
  native.showText("Bye", TextDuration::MT_SHORT);
  ASSERT_EQ(journal.calls.size(), 3u);
  EXPECT_EQ(journal.calls[0].method, "shareImage");
  EXPECT_EQ(journal.calls[0].args,
            (std::vector<NativeArg>{std::string("/data/pic.png"), std::string("Nuko")}));
  EXPECT_EQ(journal.calls[1].method, "toast");
  // The duration crosses as a plain number, 1 for long and 0 for short, the values Android's Toast
  // uses.
  EXPECT_EQ(journal.calls[1].args, (std::vector<NativeArg>{std::string("Hello"), 1}));
  EXPECT_EQ(journal.calls[2].args, (std::vector<NativeArg>{std::string("Bye"), 0}));
  for (const BridgeCall& c : journal.calls) EXPECT_EQ(c.target, 77u);
  EXPECT_EQ(SNativeMethods::GetInstance().node().getComponent<SNativeMethods>(), &native);
  EXPECT_TRUE(rt.log().entries().empty());
}

TEST(SNativeMethodsTest, RequestsByNameReachTheActivityToo) {
  Runtime rt(on(RunPlatform::Android));
  BridgeJournal journal;
  rt.system<NativeBridgeHost>().install(std::make_unique<RecordingBridge>(journal));
  SceneNode& node = SNativeMethods::GetInstance().node();
  // A call by name takes its arguments as a list of values. The enumeration must survive that and
  // still reach the activity as 1.
  EXPECT_TRUE(node.callByName(Name("showText"),
                              std::vector<Value>{Value("Hi"), Value(TextDuration::MT_LONG)}));
  ASSERT_EQ(journal.calls.size(), 1u);
  EXPECT_EQ(journal.calls[0].args, (std::vector<NativeArg>{std::string("Hi"), 1}));
}

TEST(SNativeMethodsTest, OffAndroidRequestsDoNothing) {
  for (RunPlatform platform : {RunPlatform::Desktop, RunPlatform::WindowsEditor}) {
    Runtime rt(on(platform));
    BridgeJournal journal;
    rt.system<NativeBridgeHost>().install(std::make_unique<RecordingBridge>(journal));
    SNativeMethods& native = SNativeMethods::GetInstance();
    native.shareImage("/p.png", "n");
    native.showText("Hello", TextDuration::MT_LONG);
    // Off Android not even the activity is looked up, although a bridge is installed and could
    // answer.
    EXPECT_TRUE(journal.fieldReads.empty());
    EXPECT_TRUE(journal.calls.empty());
    if (platform == RunPlatform::WindowsEditor) {
      // The editor shows the toast's text in the log instead.
      ASSERT_EQ(rt.log().entries().size(), 1u);
      EXPECT_EQ(rt.log().entries()[0].text, "Hello");
      EXPECT_EQ(rt.log().entries()[0].level, LogLevel::Info);
    } else {
      EXPECT_TRUE(rt.log().entries().empty());
    }
  }
}

TEST(SNativeMethodsTest, TheHeadlessHostTracesWhatTheActivityWouldShow) {
  Runtime rt(on(RunPlatform::Android));
  // No bridge is installed here, so the host's own one gets the calls. Recording is switched on
  // before the first of them.
  rt.trace().setRecording(true);
  SNativeMethods& native = SNativeMethods::GetInstance();
  native.showText("Good night", TextDuration::MT_LONG);
  native.shareImage("/p.png", "Nuko");
  auto toasts = rt.trace().recordsOf("toast");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]["args"].dump(), R"(["Good night",1])");
  auto shares = rt.trace().recordsOf("shareImage");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0]["args"].dump(), R"(["/p.png","Nuko"])");
}

TEST(SNativeMethodsTest, ConstantsAndEnumerations) {
  EXPECT_EQ(SNativeMethods::WRITE_EXTERNAL_STORAGE, "WRITE_EXTERNAL_STORAGE");
  EXPECT_EQ(SNativeMethods::PERMISSION_GRANTED, "PERMISSION_GRANTED");
  EXPECT_EQ(SNativeMethods::PERMISSION_DENIED, "PERMISSION_DENIED");
  EXPECT_EQ(SNativeMethods::NUKO_PERMISSION_GRANTER, "SNativeMethods");
  // The numbers are checked as well as the names, since TextDuration crosses the bridge as a
  // number.
  EXPECT_EQ(static_cast<int>(SNativeMethods::NukoAndroidPermission::WRITE_EXTERNAL_STORAGE), 0);
  EXPECT_EQ(static_cast<int>(TextDuration::MT_SHORT), 0);
  EXPECT_EQ(static_cast<int>(TextDuration::MT_LONG), 1);
  EXPECT_EQ(static_cast<int>(TypeDevice::TD_Tablet), 0);
  EXPECT_EQ(static_cast<int>(TypeDevice::TD_Smartphone), 1);
  Runtime rt;
  // The callback is empty as long as nobody has set one.
  EXPECT_FALSE(SNativeMethods::PermissionRequestCallback);
}

TEST(DeviceServicesTest, EachServiceLivesOnItsOwnKeptNode) {
  Runtime rt;
  SNativeMethods& native = SNativeMethods::GetInstance();
  SUtils& utils = SUtils::GetInstance();
  EXPECT_EQ(native.node().name(), "SNativeMethods");
  EXPECT_EQ(utils.node().name(), "SUtils");
  EXPECT_TRUE(native.node().keptAcrossScenes());
  EXPECT_TRUE(utils.node().keptAcrossScenes());
  EXPECT_EQ(&SUtils::GetInstance(), &utils);
  utils.node().destroy();
  // `destroy` is followed by a frame before the node counts as gone. After that the old reference
  // must not be used; GetInstance makes a new service on a new node.
  rt.runFrame();
  SUtils& again = SUtils::GetInstance();
  EXPECT_EQ(rt.find("SUtils"), &again.node());
  native.node().destroy();
  rt.runFrame();
  // The node stays away until the service is asked for again; the next line brings it back.
  EXPECT_EQ(rt.find("SNativeMethods"), nullptr);
  EXPECT_EQ(SNativeMethods::GetInstance().node().name(), "SNativeMethods");
}

struct ScreenCase {
  int width;
  int height;
  float dpi;
  TypeDevice type;
};

TEST(SUtilsTest, TheDeviceTypeFollowsTheScreenInLayoutUnits) {
  // Pixels become layout units by dividing by dpi / 160: 1080 x 1920 at 480 is 360 x 640. A screen
  // of at least 728 x 90 is a tablet, tested first; one of at least 320 x 50 is a smartphone; one
  // that fits neither counts as a tablet again. The cases one unit below a minimum show that the
  // minimums themselves are included.
  const ScreenCase cases[] = {
      {1080, 1920, 480, TypeDevice::TD_Smartphone},
      {1920, 1080, 480, TypeDevice::TD_Smartphone},
      {2560, 1600, 320, TypeDevice::TD_Tablet},
      {240, 320, 160, TypeDevice::TD_Tablet},  // smaller than both rows
      {1080, 1920, 0, TypeDevice::TD_Tablet},  // no density: scale 0
      {728, 90, 160, TypeDevice::TD_Tablet},   // the minimums themselves
      {727, 90, 160, TypeDevice::TD_Smartphone},
      {320, 50, 160, TypeDevice::TD_Smartphone},
      {320, 49, 160, TypeDevice::TD_Tablet},
  };
  for (const ScreenCase& c : cases) {
    RuntimeOptions o;
    o.device.screen.width = c.width;
    o.device.screen.height = c.height;
    o.device.screen.dpi = c.dpi;
    // A new Runtime for each case, so no screen is carried over from the one before.
    Runtime rt(o);
    EXPECT_EQ(SUtils::GetInstance().getTypeDevice(), c.type)
        << c.width << "x" << c.height << " at " << c.dpi;
  }
}

TEST(SUtilsTest, TheDeviceTypeReadsTheScreenAtTheCall) {
  Runtime rt;
  // A wide strip: too short for the first row, fits the second.
  rt.device().screen.width = 1000;
  rt.device().screen.height = 80;
  rt.device().screen.dpi = 160;
  SUtils& utils = SUtils::GetInstance();
  EXPECT_EQ(utils.getTypeDevice(), TypeDevice::TD_Smartphone);
  // The same service gives another answer once the sides are swapped, so the type is not kept from
  // the first call.
  std::swap(rt.device().screen.width, rt.device().screen.height);
  EXPECT_EQ(utils.getTypeDevice(), TypeDevice::TD_Tablet);  // 80 wide fits neither
}

struct WeightCase {
  std::vector<int32_t> weights;
  std::vector<int> expectedShare;  // per index, out of 1000 draws (-1: only check > 0)
};

// Counts how often each index is picked in n draws. Each call has its own seeded Runtime, so its
// counts are the same on every run.
std::vector<int> draw(const std::vector<int32_t>& weights, int n, uint64_t seed) {
  RuntimeOptions o;
  o.seed = seed;
  Runtime rt(o);
  // Empty weights still give index 0, so there is at least one counter to take it.
  std::vector<int> counts(std::max<size_t>(weights.size(), 1), 0);
  for (int i = 0; i < n; ++i) {
    int32_t index = SUtils::GetInstance().getRandomIndex(weights);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, static_cast<int32_t>(counts.size()));
    // The expectations above do not stop the loop, so the bounds are tested again before counting.
    if (index >= 0 && index < static_cast<int32_t>(counts.size())) ++counts[index];
  }
  return counts;
}

TEST(SUtilsTest, WeightedPicksFollowTheirWeights) {
  // A weight of 0 is not picked while another is above 0. If all are 0, or there are none, index 0
  // is the answer.
  EXPECT_EQ(draw({0, 5}, 1000, 1), (std::vector<int>{0, 1000}));
  EXPECT_EQ(draw({0, 0}, 100, 1), (std::vector<int>{100, 0}));
  EXPECT_EQ(draw({}, 100, 1), (std::vector<int>{100}));
  EXPECT_EQ(draw({7}, 100, 1), (std::vector<int>{100}));
  EXPECT_EQ(draw({3, 0, 0}, 100, 1), (std::vector<int>{100, 0, 0}));
  for (uint64_t seed : {1u, 2u, 3u}) {
    auto halves = draw({1, 1}, 2000, seed);
    // Within 4.5 standard deviations (about 22) of an even split.
    EXPECT_NEAR(halves[0], 1000, 100) << seed;
    EXPECT_EQ(halves[0] + halves[1], 2000);
  }
  // Weights 1 and 2 give the first index a third of 3000 draws, about 1000. One standard deviation
  // is about 26, so 120 leaves more than four.
  auto thirds = draw({1, 2}, 3000, 4);
  EXPECT_NEAR(thirds[0], 1000, 120);
}

TEST(SUtilsTest, ANegativeWeightCountsAsZero) {
  EXPECT_EQ(draw({-3, 2}, 200, 1), (std::vector<int>{0, 200}));
  EXPECT_EQ(draw({4, -1}, 200, 1), (std::vector<int>{200, 0}));
  EXPECT_EQ(draw({-5, -5}, 50, 1), (std::vector<int>{50, 0}));
  // Added as it is, -1000 would bring the total to -998. Counted as 0 it leaves a total of 2,
  // shared evenly by the two outer indexes.
  auto mixed = draw({1, -1000, 1}, 2000, 5);
  EXPECT_EQ(mixed[1], 0);
  EXPECT_NEAR(mixed[0], 1000, 100);
}

TEST(SUtilsTest, WeightsBeyondThirtyTwoBitsInTotalStillPickFairly) {
  // Three of these add up to 6442450941, more than even an unsigned 32-bit number holds, so the
  // total needs a wider type.
  const int32_t big = std::numeric_limits<int32_t>::max();
  auto counts = draw({big, big, big}, 3000, 6);
  for (int c : counts) EXPECT_NEAR(c, 1000, 120);
}

TEST(SUtilsTest, ASeededRunRepeatsItsPicks) {
  std::vector<int32_t> weights{3, 1, 4, 1, 5};
  auto sequence = [&](uint64_t seed) {
    RuntimeOptions o;
    o.seed = seed;
    // Each sequence starts from a new Runtime; otherwise the second run would go on in the middle
    // of the first one's numbers.
    Runtime rt(o);
    std::vector<int32_t> out;
    for (int i = 0; i < 50; ++i) out.push_back(SUtils::GetInstance().getRandomIndex(weights));
    return out;
  };
  EXPECT_EQ(sequence(9), sequence(9));
  // A different seed must change the picks, or the check above would also pass for a source that
  // ignores its seed.
  EXPECT_NE(sequence(9), sequence(10));
}

}  // namespace
}  // namespace nuko::test
