/*
 * Checks how sound and video clips get their name and length, and how a channel or a video plays
 * them against the runtime's clock. The fixture writes short silent files and fixes the frame rate
 * at 25, so a frame lasts 0.04 s and lengths can be counted in frames. Nothing is listened to: a
 * test runs frames, asks isPlaying() and reads the start and stop records in the trace. The video
 * tests reuse the same fixture.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

#include "platform/media/AudioChannel.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/VideoPlayback.h"
#include "platform/scene/Runtime.h"
#include "support/TestContent.h"

namespace nuko::test {
namespace {

// A silent clip of `frames` frames at `rate`, written with libsndfile.
void writeSound(const std::filesystem::path& path, int format, int rate, sf_count_t frames) {
  std::filesystem::create_directories(path.parent_path());
  // libsndfile expects the format fields filled in and the rest zeroed when it opens a file for
  // writing.
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  // ASSERT_NE may be used here because the function returns void. It ends only this helper, so the
  // caller goes on without the file.
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  // The vector starts as zeros, which is the silence. With one channel, a frame is one sample, so
  // the count fits both uses.
  std::vector<short> samples(static_cast<size_t>(frames));
  sf_writef_short(f, samples.data(), frames);
  sf_close(f);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 8000 frames at 8000 a second last 1 s, or 25 frames of the clock; the 2000 of blink last
    // 0.25 s, which falls between frames 6 and 7.
    writeSound(content.path() / "sounds/yawn.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 8000);
    writeSound(content.path() / "sounds/blink.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2000);
    rt.clock().setTargetFrameRate(25);
    rt.trace().setRecording(true);
  }
  // Returns null after noting a failure, so a test that looks inside the clip has to assert on it
  // first.
  std::shared_ptr<const AudioClip> clip(const std::string& name) {
    std::string error;
    auto c = rt.resources().load<AudioClip>(name, error);
    EXPECT_TRUE(c) << error;
    return c;
  }
  // Each call creates another root node named Voice, so a test calls this once and keeps the
  // reference.
  AudioChannel& channel() { return rt.createRoot("Voice").addComponent<AudioChannel>(); }

  TempDir content;
  Runtime rt{{content.path()}};
};

TEST_F(AudioTest, ClipLengthComesFromTheFileAndTheNameFromItsStem) {
  writeSound(content.path() / "sounds/song.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16000, 24000);
  writeSound(content.path() / "sounds/rain.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 11025);
  // An asset named without an extension is read from a .json description, which points to the
  // sound file and may override the name taken from the stem.
  content.writeJson("sounds/welcome.json", {{"file", "sounds/yawn.wav"}, {"name", "Hola"}});
  struct Case {
    const char* asset;
    const char* name;
    double length;
  };
  // The lengths are frames over rate: 24000 / 16000 = 1.5 for the song and 11025 / 22050 = 0.5 for
  // the rain.
  for (Case c : {Case{"sounds/yawn.wav", "yawn", 1.0}, Case{"sounds/blink.wav", "blink", 0.25},
                 Case{"sounds/song.flac", "song", 1.5}, Case{"sounds/rain.ogg", "rain", 0.5},
                 Case{"sounds/welcome", "Hola", 1.0}}) {
    auto a = clip(c.asset);
    ASSERT_TRUE(a) << c.asset;
    EXPECT_EQ(a->name(), c.name);
    EXPECT_NEAR(a->length(), c.length, 1e-3) << c.asset;
  }
}

TEST_F(AudioTest, AMissingOrUnreadableFileIsAClearLoadError) {
  content.write("sounds/broken.wav", "RIFF but not really a wave file");
  content.writeJson("sounds/nofile.json", {{"name", "x"}});
  // The misspelt member is deliberate: an unknown member fails the load and is named in the error,
  // rather than being passed over.
  content.writeJson("sounds/typo.json", {{"file", "sounds/yawn.wav"}, {"lenght", 2}});
  struct Case {
    const char* asset;
    const char* says;
  };
  for (Case c : {Case{"sounds/gone.wav", "no file"}, Case{"sounds/broken.wav", "cannot read"},
                 Case{"sounds/nofile", "names its \"file\""}, Case{"sounds/typo", "lenght"},
                 Case{"sounds/absent", "absent.json"}}) {
    std::string error;
    EXPECT_FALSE(rt.resources().load<AudioClip>(c.asset, error)) << c.asset;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.asset << ": " << error;
  }
}

TEST_F(AudioTest, AClipListedInItsFolderIndexAsItIsNowTakesItsLengthFromThere) {
  writeSound(content.path() / "voice/en/hello.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 4000);
  // Takes the real size on disk, so the file must already be written when its index entry is made.
  auto size = [&](const char* file) {
    return static_cast<int64_t>(std::filesystem::file_size(content.path() / file));
  };
  // The index claims lengths the files do not have, so a length that
  // follows the index shows the file was not measured.
  auto entry = [](int64_t frames, int64_t bytes) {
    return Json{{"frames", frames}, {"sampleRate", 8000}, {"channels", 2}, {"bytes", bytes}};
  };
  // An entry counts only while its byte count matches the file. Yawn matches and gets 16000 / 8000
  // = 2 s and two channels. Blink is one byte off, so it is measured instead: 0.25 s and one
  // channel.
  content.writeJson("sounds/clips.json",
                    {{"yawn.wav", entry(16000, size("sounds/yawn.wav"))},
                     {"blink.wav", entry(16000, size("sounds/blink.wav") + 1)}});
  // The index lies in voice, not in voice/en, and its key is the path from there. The claimed
  // 24000 frames give 3 s, where the file itself holds 0.5 s.
  content.writeJson("voice/clips.json",
                    {{"en/hello.wav", entry(24000, size("voice/en/hello.wav"))}});
  struct Case {
    const char* asset;
    double length;
    int channels;
  };
  for (Case c : {Case{"sounds/yawn.wav", 2.0, 2}, Case{"sounds/blink.wav", 0.25, 1},
                 Case{"voice/en/hello.wav", 3.0, 2}}) {
    auto a = clip(c.asset);
    ASSERT_TRUE(a) << c.asset;
    EXPECT_NEAR(a->length(), c.length, 1e-3) << c.asset;
    EXPECT_EQ(a->channels(), c.channels) << c.asset;
  }
}

TEST_F(AudioTest, AClipSoundsForExactlyItsLength) {
  AudioChannel& ch = channel();
  ch.setClip(clip("sounds/yawn.wav"));
  ch.play();
  // A channel counts as playing at once, before any frame has run; a video does not.
  EXPECT_TRUE(ch.isPlaying());
  rt.runFrames(24);  // 0.96 s
  EXPECT_TRUE(ch.isPlaying());
  rt.runFrame();  // 1.00 s
  EXPECT_FALSE(ch.isPlaying());
  auto started = rt.trace().recordsOf("sound started");
  auto stopped = rt.trace().recordsOf("sound stopped");
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_EQ(started[0]["clip"], "yawn");
  EXPECT_EQ(started[0]["length"], 1.0);
  EXPECT_EQ(started[0]["node"], "Voice");
  EXPECT_EQ(stopped[0]["reason"], "ended");
  // Both times come from the trace, so this checks the recorded span as well as the frame in which
  // isPlaying() changes.
  EXPECT_DOUBLE_EQ(stopped[0]["t"].get<double>() - started[0]["t"].get<double>(), 1.0);
}

TEST_F(AudioTest, LoopingSoundsUntilStoppedAndEndsItsPassWhenLoopIsTurnedOff) {
  AudioChannel& ch = channel();
  ch.setClip(clip("sounds/blink.wav"));  // 0.25 s
  ch.setLoop(true);
  ch.play();
  // Fifty frames end exactly on the eighth pass (8 x 0.25 s), the point where a loop that failed
  // to restart would go quiet.
  rt.runFrames(50);  // 2 s
  EXPECT_TRUE(ch.isPlaying());
  rt.runFrames(2);  // 2.08 s, in the ninth pass
  // Turning the loop off does not cut the sound: the ninth pass runs from 2.00 to 2.25 s and is
  // allowed to finish.
  ch.setLoop(false);
  rt.runFrames(4);  // 2.24 s
  EXPECT_TRUE(ch.isPlaying());
  rt.runFrame();  // 2.28 s: the pass ended at 2.25
  EXPECT_FALSE(ch.isPlaying());
  // Stop takes effect without a frame in between, and its reason differs from that of a clip that
  // ran out.
  ch.setLoop(true);
  ch.play();
  ch.stop();
  EXPECT_FALSE(ch.isPlaying());
  EXPECT_EQ(rt.trace().recordsOf("sound stopped").back()["reason"], "stopped");
}

TEST_F(AudioTest, PauseHoldsTheTimeLeftAndIsNotPlaying) {
  AudioChannel& ch = channel();
  ch.setClip(clip("sounds/yawn.wav"));
  ch.play();
  rt.runFrames(10);  // 0.4 s played
  ch.pause();
  EXPECT_FALSE(ch.isPlaying());
  // Four seconds pass, far more than the 0.6 s left, so time that kept running during the pause
  // would end the clip.
  rt.runFrames(100);
  EXPECT_FALSE(ch.isPlaying());
  ch.unpause();
  EXPECT_TRUE(ch.isPlaying());
  // 0.4 s before the pause and 14 x 0.04 = 0.56 s after it make 0.96 s; the next frame completes
  // the full second.
  rt.runFrames(14);  // 0.96 s played
  EXPECT_TRUE(ch.isPlaying());
  rt.runFrame();
  EXPECT_FALSE(ch.isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndKeepTheChannelBusyUntilTheLastEnds) {
  AudioChannel& ch = channel();
  auto yawn = clip("sounds/yawn.wav");
  auto blink = clip("sounds/blink.wav");
  ch.playOneShot(yawn, 1);
  rt.runFrames(20);  // 0.8 s
  // The same clip is started twice on purpose: each one-shot is a sound of its own, with its own
  // start and stop record.
  ch.playOneShot(blink, 0.5f);
  ch.playOneShot(blink, 0.5f);
  EXPECT_EQ(rt.trace().recordsOf("sound started").size(), 3u);
  rt.runFrames(5);  // 1.0 s: the yawn ended, the blinks sound until 1.05
  EXPECT_TRUE(ch.isPlaying());
  rt.runFrame();
  rt.runFrame();  // 1.08 s
  EXPECT_FALSE(ch.isPlaying());
  EXPECT_EQ(rt.trace().recordsOf("sound stopped").size(), 3u);
}

TEST_F(AudioTest, OneShotsDoNotCutTheClipAndPlayDoesNotCutOneShots) {
  AudioChannel& ch = channel();
  ch.setClip(clip("sounds/blink.wav"));
  ch.playOneShot(clip("sounds/yawn.wav"));
  ch.play();
  rt.runFrames(10);  // 0.4 s: the clip ended at 0.25, the one-shot sounds on
  EXPECT_TRUE(ch.isPlaying());
  ch.play();  // restarts the clip only
  // The one record is the clip's own end at 0.25 s. Had play() cut the one-shot, there would be a
  // second.
  EXPECT_EQ(rt.trace().recordsOf("sound stopped").size(), 1u);
  ch.pause();
  ch.playOneShot(clip("sounds/blink.wav"));
  EXPECT_FALSE(ch.isPlaying());  // waits for the unpause
  // Stop also drops what is held by the pause, both the rest of the yawn and the waiting blink, so
  // the unpause below has nothing to resume.
  ch.stop();
  EXPECT_FALSE(ch.isPlaying());
  ch.unpause();
  EXPECT_FALSE(ch.isPlaying());
}

TEST_F(AudioTest, ChannelsAreAuthoredInScenesAndStopWhenDeactivated) {
  content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/a.json"}}}});
  content.writeJson("scenes/a.json", {{"scene", "A"},
                                      {"nodes",
                                       {{{"name", "Music"},
                                         {"components",
                                          {{{"kind", "AudioChannel"},
                                            {"Clip", "sounds/yawn.wav"},
                                            {"Loop", true},
                                            {"Volume", 0.5},
                                            {"PlayOnActivate", true}}}}}}}});
  ASSERT_TRUE(rt.openScene(0));
  auto* ch = rt.find("Music")->getComponent<AudioChannel>();
  ASSERT_NE(ch, nullptr);
  // No frame has run yet: PlayOnActivate starts the sound while the scene is being opened.
  EXPECT_TRUE(ch->isPlaying());
  EXPECT_EQ(rt.trace().recordsOf("sound started")[0]["volume"], 0.5);
  rt.find("Music")->setActive(false);
  EXPECT_FALSE(ch->isPlaying());
  // The call by name reports success even though the node is inactive; sound is checked only once
  // the node is active again.
  EXPECT_TRUE(rt.find("Music")->callByName(Name("Play")));
  rt.find("Music")->setActive(true);
  EXPECT_TRUE(ch->isPlaying());
}

TEST_F(AudioTest, AMissingClipInASceneIsOneWarningWithItsPathAndTheSceneLoads) {
  content.writeJson("manifest.json", {{"scenes", {{"0", "scenes/a.json"}}}});
  content.writeJson("scenes/a.json",
                    {{"scene", "A"},
                     {"nodes",
                      {{{"name", "Music"},
                        {"components", {{{"kind", "AudioChannel"}, {"Clip", "sounds/x.wav"}}}}}}}});
  // A missing asset must not stop the scene from opening. The warning gives the scene file and the
  // JSON path of the field, so the author can find it.
  EXPECT_TRUE(rt.openScene(0));
  EXPECT_EQ(rt.log().count(LogLevel::Error), 0u);
  ASSERT_EQ(rt.log().count(LogLevel::Warning), 1u);
  EXPECT_TRUE(rt.log().contains("scenes/a.json: /nodes/0/components/0/Clip"));
  EXPECT_TRUE(rt.log().contains("sounds/x.wav"))
      << (rt.log().entries().empty() ? "" : rt.log().entries().back().text);
  // It plays as silence: a clip of no length.
  auto* channel = rt.find("Music")->getComponent<AudioChannel>();
  ASSERT_TRUE(channel->Clip);
  EXPECT_EQ(channel->Clip->length(), 0);
}

class VideoTest : public AudioTest {};

TEST_F(VideoTest, LengthFromTheFileOrAuthored) {
  // Videos are MP4 with H.264, as the content ships them (4 seconds); a
  // sound track is not a video.
  std::filesystem::create_directories(content.path() / "videos");
  // This overload of copy_file throws if the source is absent, so the test needs the built
  // content.
  std::filesystem::copy_file(NUKO_CONTENT_DIR "/video/s2_f0.mp4",
                             content.path() / "videos/intro.mp4");
  writeSound(content.path() / "videos/track.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 12000);
  // The named mp4 is never written here: with an authored length, the clip loads without the file.
  content.writeJson("videos/frame1.json", {{"file", "videos/frame1.mp4"}, {"length", 2.5}});
  content.write("videos/junk.mp4", "not a movie");
  std::string error;
  auto a = rt.resources().load<VideoClip>("videos/intro.mp4", error);
  ASSERT_TRUE(a) << error;
  EXPECT_NEAR(a->length(), 4.0, 1e-3);
  EXPECT_FALSE(rt.resources().load<VideoClip>("videos/track.wav", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  auto b = rt.resources().load<VideoClip>("videos/frame1", error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->length(), 2.5);
  EXPECT_EQ(b->name(), "frame1");
  EXPECT_FALSE(rt.resources().load<VideoClip>("videos/junk.mp4", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  EXPECT_FALSE(rt.resources().load<VideoClip>("videos/none.mp4", error));
  EXPECT_NE(error.find("no file"), std::string::npos) << error;
}

TEST_F(VideoTest, PlaysFromTheFrameAfterPlayUntilItsLengthHasPassed) {
  auto& v = rt.createRoot("Frame0").addComponent<VideoPlayback>();
  // A clip made in memory from a name and a length, so playback can be timed without a video file.
  v.Clip = VideoClip::make("story", 1.0);
  EXPECT_EQ(v.clipLength(), 1.0);
  rt.runFrame();
  v.play();
  // Playback begins with the next frame, yet its length counts from play(): 24 frames later is
  // 0.96 s and the 25th ends it.
  EXPECT_FALSE(v.isPlaying());
  rt.runFrame();
  EXPECT_TRUE(v.isPlaying());
  rt.runFrames(23);  // 0.96 s after play
  EXPECT_TRUE(v.isPlaying());
  rt.runFrame();
  EXPECT_FALSE(v.isPlaying());
  ASSERT_EQ(rt.trace().recordsOf("video stopped").size(), 1u);
  EXPECT_EQ(rt.trace().recordsOf("video stopped")[0]["reason"], "ended");
  // A video that has ended can be played again, and this adds a second start record.
  v.play();
  rt.runFrame();
  v.stop();
  EXPECT_FALSE(v.isPlaying());
  EXPECT_EQ(rt.trace().recordsOf("video started").size(), 2u);
  EXPECT_EQ(rt.trace().recordsOf("video stopped").back()["reason"], "stopped");
}

}  // namespace
}  // namespace nuko::test
