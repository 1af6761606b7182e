// A track's frame observers: once removed (by themselves, by someone else or by the track's end)
// they are never called again, a removal waits for a delivery under way, and a camera track
// disposed while one of its frames is inside an observer ends.
#include <gtest/gtest.h>

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/media_capture.h"
#include "support/async.h"

namespace {

using namespace std::chrono_literals;

// How long anything here may take before the test calls it a hang (stretched where tests run
// slower by design).
std::chrono::milliseconds bound() {
  return 10s * std::max(1, qEnvironmentVariableIntValue("TARVO_TEST_PATIENCE"));
}

// An observer that holds its first frame until its source has no observers left (its removal has
// begun), then goes on working for a moment as a slow renderer would. It records whether it was
// still running once the removal had returned, and whether it was ever called after that.
struct HeldObserver : VideoFrameObserver {
  explicit HeldObserver(const VideoFrameSource& source) : source(source) {}
  void onFrame(const RawVideoFrame&) override {
    if (removalReturned) calledAfterRemoval = true;
    if (calls++ > 0) return;
    inside = true;
    const auto until = std::chrono::steady_clock::now() + bound();
    while (source.hasObservers()) {
      if (std::chrono::steady_clock::now() > until) {
        heldToTheBound = true;
        break;
      }
      QThread::yieldCurrentThread();
    }
    // The rest of its work on this frame: a removal that did not wait has long returned.
    QThread::msleep(50);
    if (removalReturned) ranPastRemoval = true;
    inside = false;
  }
  const VideoFrameSource& source;
  std::atomic<int> calls = 0;
  std::atomic<bool> inside = false;
  std::atomic<bool> removalReturned = false;
  std::atomic<bool> ranPastRemoval = false;
  std::atomic<bool> calledAfterRemoval = false;
  std::atomic<bool> heldToTheBound = false;
};

// Spins until `predicate` holds or the bound passes, on a thread with no event loop to run.
bool spinUntil(const std::function<bool()>& predicate) {
  const auto until = std::chrono::steady_clock::now() + bound();
  while (!predicate()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QThread::yieldCurrentThread();
  }
  return true;
}

TEST(FrameObservers, ARemovalWaitsForTheDeliveryUnderWayAndNothingComesAfterIt) {
  struct Case {
    const char* name;
    std::function<void(VideoFrameSource&, const std::shared_ptr<VideoFrameObserver>&)> remove;
  };
  const Case cases[] = {
      {"removed", [](VideoFrameSource& s, const auto& o) { s.removeObserver(o); }},
      {"source closed", [](VideoFrameSource& s, const auto&) { s.close(); }},
  };
  const I420Buffer picture(4, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoFrameSource source;
    auto observer = std::make_shared<HeldObserver>(source);
    source.addObserver(observer);
    std::thread streaming([&] {
      source.deliver(picture.frame());
      // The next frame of the stream, after the removal.
      source.deliver(picture.frame());
    });
    ASSERT_TRUE(spinUntil([&] { return observer->inside.load(); }));
    c.remove(source, observer);
    observer->removalReturned = true;
    streaming.join();
    EXPECT_FALSE(observer->ranPastRemoval) << "the removal returned while the frame was inside";
    EXPECT_FALSE(observer->calledAfterRemoval);
    EXPECT_FALSE(observer->heldToTheBound);
    EXPECT_EQ(observer->calls, 1);
    EXPECT_FALSE(source.hasObservers());
  }
}

// Removes itself from inside its first frame, or closes its source there.
struct SelfRemover : VideoFrameObserver {
  SelfRemover(VideoFrameSource& source, bool close) : source(source), close(close) {}
  void onFrame(const RawVideoFrame&) override {
    ++calls;
    if (close)
      source.close();
    else
      source.removeObserver(self.lock());
  }
  VideoFrameSource& source;
  bool close;
  std::weak_ptr<VideoFrameObserver> self;
  std::atomic<int> calls = 0;
};

TEST(FrameObservers, AnObserverRemovesItselfFromInsideItsFrame) {
  const I420Buffer picture(4, 4);
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closing its source" : "removing itself");
    VideoFrameSource source;
    auto observer = std::make_shared<SelfRemover>(source, close);
    observer->self = observer;
    auto other = std::make_shared<SelfRemover>(source, false);
    source.addObserver(observer);
    auto done = std::async(std::launch::async, [&] {
      source.deliver(picture.frame());
      source.deliver(picture.frame());
    });
    ASSERT_EQ(done.wait_for(bound()), std::future_status::ready) << "the removal waited for itself";
    EXPECT_EQ(observer->calls, 1);
    EXPECT_FALSE(source.hasObservers());
    // An observer added afterwards: a closed source takes none.
    source.addObserver(other);
    source.deliver(picture.frame());
    EXPECT_EQ(other->calls, close ? 0 : 1) << "a closed source takes no observer";
  }
}

class TrackDisposal : public ::testing::Test {
protected:
  QVariantMap value(const QString& method, const QVariantMap& arguments) {
    const HostReply reply = runTask(messenger_.call(
        HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"), method, arguments));
    EXPECT_TRUE(reply.isValue()) << method.toStdString() << ": "
                                 << reply.error.message.toStdString();
    return reply.value.toMap();
  }
  HostMessenger messenger_;
  FlutterWebRTCPlugin plugin_{messenger_, MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}}};
};

TEST_F(TrackDisposal, ACameraDisposedWhileAFrameIsInsideAnObserverEnds) {
  const QVariantMap stream = value("getUserMedia", {{"constraints", QVariantMap{{"video", true}}}});
  const QString trackId =
      stream.value("videoTracks").toList().value(0).toMap().value("id").toString();
  LocalMediaTrack* track = plugin_.localTrack(trackId);
  ASSERT_NE(track, nullptr);
  const std::shared_ptr<VideoFrameSource> frames = track->videoFrames();
  auto observer = std::make_shared<HeldObserver>(*frames);
  frames->addObserver(observer);
  ASSERT_TRUE(spinUntil([&] { return observer->inside.load(); }));
  // The camera's streaming thread is inside the observer; its pipeline stops as the track goes.
  value("trackDispose", {{"trackId", trackId}});
  observer->removalReturned = true;
  EXPECT_EQ(plugin_.localTrack(trackId), nullptr);
  EXPECT_FALSE(observer->heldToTheBound) << "the frame was held until the test gave up";
  EXPECT_FALSE(observer->ranPastRemoval) << "the track ended while its frame was still inside";
  EXPECT_FALSE(observer->inside);
  // A renderer that still holds the frames of the ended track hears nothing more.
  frames->deliver(I420Buffer(4, 4).frame());
  EXPECT_FALSE(observer->calledAfterRemoval);
}

}  // namespace
