// The microphone's echo canceller and the playout's echo probe: the canceller cannot start without
// the probe, and only one canceller can hold it at a time.
#include <gtest/gtest.h>

#include "media_bridge/host/audio_playout.h"
#include "media_bridge/host/media_capture.h"
#include "support/async.h"

namespace {

const QString kSine =
    QStringLiteral("audiotestsrc is-live=true wave=sine freq=440 volume=0.5 samplesperbuffer=480");

TEST(MicrophoneProcessing, TheEchoCancellerStartsWithThePlayoutsProbeAndASecondGoesWithout) {
  AudioPlayout::instance(true);
  QString error;
  auto first = LocalMediaTrack::microphoneFrom("first", kSine, true, error);
  ASSERT_NE(first, nullptr) << error.toStdString();
  // The second canceller finds the probe taken and starts without echo cancelling.
  auto second = LocalMediaTrack::microphoneFrom("second", kSine, true, error);
  ASSERT_NE(second, nullptr) << error.toStdString();
  EXPECT_TRUE(first->echoCancelling());
  EXPECT_FALSE(second->echoCancelling());
  for (const auto* track : {first.get(), second.get()})
    EXPECT_TRUE(waitUntil([&] { return track->capturedLevel() > 0; }, 5000)) << "no sound";
  // Once the first lets go of the probe, a new one cancels echo again.
  first.reset();
  auto third = LocalMediaTrack::microphoneFrom("third", kSine, true, error);
  ASSERT_NE(third, nullptr) << error.toStdString();
  EXPECT_TRUE(third->echoCancelling());
  EXPECT_TRUE(waitUntil([&] { return third->capturedLevel() > 0; }, 5000));
}

}  // namespace
