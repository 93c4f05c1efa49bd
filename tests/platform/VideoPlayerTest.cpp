// The video player over the repository's own clips: what FFmpeg reads of a clip, frames that follow the
// play time, play on game time to the clip's end, and clips that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/components/CanvasUI.h"
#include "platform/components/VideoPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/video/VideoClip.h"

namespace {

// Points the process-wide asset store at the repository's clips for the length of one test.
class VideoPlayback : public ::testing::Test {
protected:
  void SetUp() override { engine::Assets::Global().SetRoot(std::filesystem::path(MORVENFOLD_SOURCE_DIR) / "Assets"); }
  void TearDown() override {
    // The store is global, so both the loaded assets and the root are reset; otherwise they would
    // carry over into tests that run later in the same process.
    engine::Assets::Global().Clear();
    engine::Assets::Global().SetRoot({});
  }
  // Frames of 1/30 s until the player is no longer playing; the game time that took.
  double PlayOut(engine::VideoPlayer& p, double limit = 10) {
    // Measured in game time, so the limit is in game seconds too. The time scale must be above
    // zero: at 0 neither the clip nor this measure moves, and the loop would not end.
    const double start = engine.GameTimeExact();
    while (p.IsPlaying() && engine.GameTimeExact() - start < limit) engine.Step(1.0f / 30.0f);
    return engine.GameTimeExact() - start;
  }

  // A fixture member, so it is destroyed only after TearDown has cleared the assets.
  engine::Engine engine;
};

}  // namespace

TEST_F(VideoPlayback, ClipsReportTheirLengthRateAndSize) {
  struct Case {
    const char* file;
    double seconds;
  };
  for (const Case& c : {Case{"end", 1.0}, Case{"start", 1.5}, Case{"Happy", 2.0}, Case{"Guide", 3.0}}) {
    std::string error;
    auto clip = engine::VideoClip::Load(std::string("Assets/Package/Video/Guide/") + c.file + ".mp4", &error);
    // An assertion rather than an expectation, since the lines below dereference the clip.
    ASSERT_TRUE(clip) << c.file << ": " << error;
    EXPECT_NEAR(clip->Length(), c.seconds, 1e-6) << c.file;
    EXPECT_NEAR(clip->FrameRate(), 12, 1e-6) << c.file;
    // At 12 frames a second the 1.5 s clip has 18 frames; each product here is a whole number, so
    // the cast loses nothing.
    EXPECT_EQ(clip->FrameCount(), static_cast<long>(c.seconds * 12)) << c.file;
    EXPECT_EQ(clip->Width(), 96);
    EXPECT_EQ(clip->Height(), 160);
  }
}

TEST_F(VideoPlayback, FramesFollowTheTimeAndAStepBackShowsTheSamePicture) {
  auto clip = engine::VideoClip::Load("Assets/Package/Video/Guide/Guide.mp4");
  ASSERT_TRUE(clip);
  auto first = clip->FrameAt(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 96);
  // Four bytes per pixel with no padding between the rows.
  EXPECT_EQ(first->pixels.size(), 96u * 160u * 4u);
  EXPECT_DOUBLE_EQ(clip->FrameTime(), 0);
  // The ball starts at the left: the picture there is light, on the right the card's colour.
  EXPECT_GT(first->At(12, 80)[0], 200);
  EXPECT_LT(first->At(84, 80)[0], 200);
  // 1.55 s times 12 is 18.6, so frame 18 is due, and it starts at 1.5 s.
  auto mid = clip->FrameAt(1.55);
  ASSERT_TRUE(mid);
  EXPECT_NEAR(clip->FrameTime(), 18.0 / 12, 1e-6) << "the last frame not after the time";
  EXPECT_NE(mid->pixels, first->pixels);
  // Far past the 3 s clip: the last of its 36 frames has index 35 and starts at 35/12 s.
  auto last = clip->FrameAt(99);
  EXPECT_NEAR(clip->FrameTime(), 35.0 / 12, 1e-6) << "clamped to the clip";
  auto again = clip->FrameAt(0);
  ASSERT_TRUE(again);
  // first is still held from the beginning, so this also needs the calls in between to have left
  // its pixels untouched.
  EXPECT_EQ(again->pixels, first->pixels);
  EXPECT_NE(last->pixels, again->pixels);
}

TEST_F(VideoPlayback, AClipPlayedToItsEndReportsPausedAfterItsLength) {
  engine::Node* n = engine.CreateNode("vk_start");
  auto* image = n->AddComponent<engine::CanvasImage>();
  auto* player = n->AddComponent<engine::VideoPlayer>();
  // Set before the first Step, which would otherwise start the clip by itself.
  player->playOnAwake = false;
  player->targetImage = image;
  player->SetClip("Assets/Package/Video/Guide/start.mp4");
  int ends = 0;
  player->loopPointReached.Subscribe([&] { ++ends; });
  engine.Step(1.0f / 30.0f);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(player->IsPaused()) << "not started is not paused";
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  ASSERT_DOUBLE_EQ(player->Length(), 1.5);
  EXPECT_TRUE(image->pixels) << "the first frame shows at once";
  engine.Step(1.0f / 30.0f);
  // Stopped game time holds the clip where it is.
  engine.SetTimeScale(0);
  // The part of the clip already played. It is added to PlayOut's result below, which measures
  // only from the restart of time.
  const double held = player->Time();
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 30.0f);
  EXPECT_DOUBLE_EQ(player->Time(), held);
  EXPECT_TRUE(player->IsPlaying());
  engine.SetTimeScale(1);
  const double took = PlayOut(*player) + held;
  // The end is noticed on a frame boundary, so the total may be off by up to one frame of 1/30 s.
  EXPECT_NEAR(took, 1.5, 1.0 / 30 + 1e-6);
  EXPECT_TRUE(player->IsPaused());
  // The time stops exactly at the clip's length, with no overshoot from the last frame.
  EXPECT_DOUBLE_EQ(player->Time(), 1.5);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(image->pixels, player->CurrentFrame());
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 30.0f);
  EXPECT_TRUE(player->IsPaused()) << "it stays on its last frame";
  // The frames spent paused on the last picture must not raise the event again.
  EXPECT_EQ(ends, 1);
  // Played again from its start.
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_DOUBLE_EQ(player->Time(), 0);
}

TEST_F(VideoPlayback, ALoopingClipKeepsPlaying) {
  engine::Node* n = engine.CreateNode("loop");
  auto* player = n->AddComponent<engine::VideoPlayer>();
  player->isLooping = true;
  player->SetClip("Assets/Package/Video/Guide/end.mp4");
  int ends = 0;
  player->loopPointReached.Subscribe([&] { ++ends; });
  for (int i = 0; i < 75; ++i) engine.Step(1.0f / 30.0f);  // played on awake, 2.5 passes
  EXPECT_TRUE(player->IsPlaying());
  // 75 frames are 2.5 s of a 1 s clip, so the end is passed at 1 s and 2 s. Here the event marks
  // each pass, not a stop.
  EXPECT_EQ(ends, 2);
  // The time wraps with every pass instead of adding up to 2.5.
  EXPECT_LT(player->Time(), 1.0);
}

TEST_F(VideoPlayback, AClipThatCannotBeReadIsLoggedOnceAndEndsAtOnce) {
  std::string error;
  EXPECT_FALSE(engine::VideoClip::FromBytes("not a video at all", "junk", &error));
  // The name given to FromBytes appears in the message, so a failure can be traced to its clip.
  EXPECT_NE(error.find("junk"), std::string::npos) << error;
  EXPECT_FALSE(engine::VideoClip::Load("Assets/Package/Video/Guide/none.mp4", &error));

  engine::LogCapture log;
  engine::Node* n = engine.CreateNode("missing");
  auto* player = n->AddComponent<engine::VideoPlayer>();
  player->playOnAwake = false;
  player->SetClip("Assets/Package/Video/Guide/none.mp4");
  player->Play();
  EXPECT_TRUE(player->IsPaused()) << "whoever waits for its end goes on";
  // A second attempt and a frame follow so that the count below would catch a message repeated per
  // Play or per Step.
  player->Play();
  engine.Step(1.0f / 30.0f);
  EXPECT_EQ(log.Count("VideoPlayer on missing"), 1u);
  EXPECT_FALSE(player->CurrentFrame());
}
