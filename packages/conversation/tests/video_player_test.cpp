// The full-screen video player against a short MP4 made at test time: from a file and over https
// from a real TLS server on 127.0.0.1; play at the end starts again, skips stay inside the video,
// the controls hide 3 s after the last interaction only while it plays, and only https addresses
// are opened elsewhere; the inline video of a message and its sources.
#include "chat_kit/chat_kit.h"
#include "common/tls_defaults.h"
#include "conversation/pages/messages/messages_page_state.h"
#include "conversation/video/inline_video.h"
#include "conversation/video/video_player_controller.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "gst_test_media.h"
#include "support/async.h"
#include "support/manual_clock.h"
#include "support/qml_view.h"
#include "support/registered_page.h"
#include "support/stub_http_server.h"
#include "support/test_certificates.h"

namespace {

// Three seconds of a test pattern, H.264 in MP4.
QString makeVideo(const QString& path) {
  // The length comes from the frame count: 90 buffers at 30 frames a second make 3 seconds, the
  // 3000 ms that the duration checks expect. If the pipeline fails, the returned path is empty,
  // and SetUp turns that into a failure.
  const QString description =
      QStringLiteral(
          "videotestsrc num-buffers=90 ! video/x-raw,width=160,height=120,framerate=30/1 "
          "! videoconvert ! openh264enc ! h264parse ! mp4mux ! filesink location=\"%1\"")
          .arg(path);
  return runGstPipelineToEnd(description) ? path : QString();
}

// The clip and its folder are static and shared by the whole suite, so the encoding runs once. The
// clock and the list of launched addresses are ordinary members, so they start fresh for each
// test.
class VideoPage : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    folder = new QTemporaryDir;
    video = makeVideo(folder->filePath("clip.mp4"));
  }
  static void TearDownTestSuite() {
    // Deleting the QTemporaryDir also removes the folder from disk with the clip in it, so this
    // has to wait until the last test of the suite is over.
    delete folder;
    folder = nullptr;
  }
  void SetUp() override {
    // A fatal assertion in SetUp keeps the test body from running, so no test goes on with an
    // empty path.
    ASSERT_FALSE(video.isEmpty()) << "the test video could not be made";
    Clock::install(&clock);
    // Addresses are recorded instead of being handed to another program. The lambda captures this
    // fixture, which is destroyed after the test, so TearDown has to replace the launcher.
    VideoPlayerController::setLauncher([this](const QUrl& url) { launched << url; });
  }
  void TearDown() override {
    VideoPlayerController::setLauncher({});
    // The installed clock is a member of the fixture, so the pointer must be cleared before that
    // member is destroyed.
    Clock::install(nullptr);
  }
  bool ready(VideoPlayerController& player) {
    // Waiting for either outcome lets a failed load end the wait at once instead of using up the
    // 20 seconds. The second check then turns a failure into false.
    return waitUntil([&] { return player.initialised() || player.failed(); }, 20000) &&
           player.initialised();
  }

  static inline QTemporaryDir* folder = nullptr;
  static inline QString video;
  ManualClock clock;
  QList<QUrl> launched;
};

TEST_F(VideoPage, AFileAndItsFileAddressBothPlay) {
  for (const QString& source : {video, QUrl::fromLocalFile(video).toString()}) {
    VideoPlayerController player;
    player.setSource(source);
    ASSERT_TRUE(ready(player)) << source.toStdString();
    // Nothing here asks the player to play: setting the source is enough to start it once it is
    // ready.
    EXPECT_TRUE(waitUntil([&] { return player.playing(); }));
    EXPECT_NEAR(double(player.duration()), 3000, 200) << source.toStdString();
    EXPECT_FALSE(player.canOpenElsewhere());
    EXPECT_FALSE(player.openElsewhere());
  }
  EXPECT_TRUE(launched.isEmpty());
}

TEST_F(VideoPage, PlayAtTheEndStartsAgainAndSkipsStayInside) {
  VideoPlayerController player;
  player.setSource(video);
  ASSERT_TRUE(ready(player));
  player.togglePlay();  // pause
  ASSERT_TRUE(waitUntil([&] { return !player.playing(); }));
  // The clip lasts 3 seconds, so a 5 second skip overshoots from wherever the pause fell. Going
  // back must stop at 0, and the skip forward below must stop exactly at the duration.
  player.skip(-5);
  ASSERT_TRUE(waitUntil([&] { return player.position() == 0; }));
  player.skip(5);
  ASSERT_TRUE(waitUntil([&] { return player.position() == player.duration(); }))
      << player.position() << " of " << player.duration();
  // At the end, play starts from the beginning.
  player.togglePlay();
  ASSERT_TRUE(waitUntil([&] { return player.playing(); }));
  // The upper bound proves the restart: a player still standing at the end would report about
  // 3000, not less than 2500.
  EXPECT_TRUE(waitUntil([&] { return player.position() > 0 && player.position() < 2500; }))
      << player.position();
}

TEST_F(VideoPage, ControlsHideThreeSecondsAfterTheLastInteractionOnlyWhilePlaying) {
  VideoPlayerController player;
  player.setSource(video);
  ASSERT_TRUE(ready(player));
  ASSERT_TRUE(waitUntil([&] { return player.playing(); }));
  EXPECT_TRUE(player.controlsVisible());
  // The two steps pin the limit exactly: at 2999 ms the controls are still shown, and the next
  // millisecond, making 3000, hides them. The manual clock makes this independent of real playback
  // time.
  clock.advance(std::chrono::milliseconds(2999));
  EXPECT_TRUE(player.controlsVisible());
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(player.controlsVisible());
  // A tap shows them; a skip starts the three seconds again.
  player.toggleControls();
  EXPECT_TRUE(player.controlsVisible());
  // By the check below, 4000 ms have passed since the tap but 2000 ms since the skip, so the
  // controls would be gone if the skip had not restarted the count.
  clock.advance(std::chrono::milliseconds(2000));
  player.skip(-5);
  clock.advance(std::chrono::milliseconds(2000));
  EXPECT_TRUE(player.controlsVisible());
  // Paused: they stay.
  player.togglePlay();
  ASSERT_TRUE(waitUntil([&] { return !player.playing(); }));
  // The wait is more than three times the hiding delay, so controls that are still visible show
  // that the pause holds them.
  clock.advance(std::chrono::milliseconds(10000));
  EXPECT_TRUE(player.controlsVisible());
}

TEST_F(VideoPage, AWebVideoComesThroughTheAppsClientAndOnlyHttpsOpensElsewhere) {
  // The stub server's certificate is signed by a test authority, which must be among the trusted
  // ones before the player connects. The setting applies to the whole process, hence the reset
  // after both players are gone.
  installProcessTls({TestCertificates::get().caCertificate});
  StubHttpServer server(TestCertificates::get().serverConfiguration());
  QFile file(video);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  server.on("GET", "/clip.mp4", StubResponse::bytes(file.readAll(), "video/mp4"));
  server.on("GET", "/gone.mp4", StubResponse::text("gone", 404));
  {
    VideoPlayerController player;
    player.setSource(server.url("/clip.mp4").toString());
    ASSERT_TRUE(ready(player));
    EXPECT_NEAR(double(player.duration()), 3000, 200);
    EXPECT_TRUE(player.openElsewhere());
  }
  {
    VideoPlayerController player;
    player.setSource(server.url("/gone.mp4").toString());
    ASSERT_TRUE(waitUntil([&] { return player.failed(); }, 20000));
    EXPECT_FALSE(player.initialised());
  }
  installProcessTls({});
  // One entry is expected, from the openElsewhere call on the clip that loaded; loading an
  // address, or failing to, launches nothing by itself.
  EXPECT_EQ(launched, QList<QUrl>{server.url("/clip.mp4")});

  struct Case {
    const char* source;
    bool fails;
  };
  // The failure is checked right after setSource without any waiting, so these sources must be
  // refused during that call rather than by a later pipeline error.
  for (const Case c : {Case{"", true}, Case{"ftp://x.test/a.mp4", true},
                       Case{"/nowhere/at/all.mp4", true}, Case{"http://", true}}) {
    VideoPlayerController player;
    player.setSource(QString::fromUtf8(c.source));
    EXPECT_EQ(player.failed(), c.fails) << c.source;
    EXPECT_FALSE(player.openElsewhere()) << c.source;
  }
}

TEST_F(VideoPage, ThePageShowsTheVideoWithItsBarsAndTakesTheKeys) {
  QQmlEngine engine;
  setUpKitEngine(engine);
  Translations::instance().changeLanguage("en");
  // The page types must be registered before openRegisteredPage can create "VideoPlayerPage" by
  // its name.
  registerConversationPages();
  auto view = openRegisteredPage(
      "VideoPlayerPage", {{"source", video}, {"name", "clip.mp4"}, {"width", 800}, {"height", 500}},
      &engine);
  ASSERT_TRUE(view->root());
  view->window()->resize(800, 500);
  ASSERT_TRUE(view->show());
  // This is the page's own controller, so the test can compare its state with what the bars show
  // and wait for the effect of a key.
  auto* player = qvariant_cast<VideoPlayerController*>(view->root()->property("player"));
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(ready(*player));
  ASSERT_TRUE(waitUntil([&] { return player->playing(); }));
  view->settle();
  EXPECT_EQ(view->text("videoName"), "clip.mp4");
  EXPECT_EQ(view->text("videoDuration"), "00:03");
  EXPECT_TRUE(view->property("videoBottomBar", "visible").toBool());
  view->pressKey(Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return !player->playing(); }));
  // The pause falls inside a 3 second clip, and one press of Left is enough to bring the position
  // back to 0.
  view->pressKey(Qt::Key_Left);
  ASSERT_TRUE(waitUntil([&] { return player->position() == 0; }));
  view->settle();
  view->snapshot("video-player-controls");
  EXPECT_EQ(view->text("videoPosition"), "00:00");
  view->pressKey(Qt::Key_Space);
  ASSERT_TRUE(waitUntil([&] { return player->playing(); }));
  clock.advance(std::chrono::milliseconds(3000));
  // The clock has reached the hiding time at this point, but the item's visibility is polled
  // because the scene may need further event loop turns to follow.
  ASSERT_TRUE(waitUntil([&] { return !view->item("videoControls")->isVisible(); }));
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
}

// An inline video makes no player until asked to play, and only for https or the member's own
// files in the app's temporary folder; a second one playing pauses the first; played to its end,
// the next play starts it from the beginning.
TEST_F(VideoPage, AnInlineVideoPlaysOnlyItsAllowedSourcesOneAtATime) {
  // QTemporaryDir does not create missing parent folders, so the pending files folder has to exist
  // first.
  QDir().mkpath(ChatKit::pendingFilesFolder());
  QTemporaryDir own(ChatKit::pendingFilesFolder() + "/inline-XXXXXX");
  const QString mine = own.filePath("mine.mp4");
  // The copy has the same bytes as the shared clip, so the different results for the two in the
  // table below come from their location alone.
  ASSERT_TRUE(QFile::copy(video, mine));
  struct Case {
    QString source;
    bool plays;
  };
  for (const Case& c :
       {Case{"", false}, Case{"http://127.0.0.1:9/a.mp4", false}, Case{"ftp://x.test/a.mp4", false},
        Case{video, false}, Case{QUrl::fromLocalFile(mine).toString(), true}}) {
    InlineVideo bubble;
    bubble.setSource(c.source);
    // Setting a source creates no player, even for an allowed one; play() is what decides.
    EXPECT_EQ(bubble.player(), nullptr);
    bubble.play();
    if (!c.plays) {
      EXPECT_TRUE(bubble.failed()) << c.source.toStdString();
      EXPECT_EQ(bubble.player(), nullptr) << c.source.toStdString();
      EXPECT_FALSE(bubble.loading());
      continue;
    }
    EXPECT_TRUE(bubble.loading());
    ASSERT_TRUE(waitUntil([&] { return bubble.playing(); }, 20000));
    // The position part of the text depends on how far playback has got, so the comparison covers
    // just the last eight characters, the separator and the total.
    EXPECT_EQ(bubble.timeText().right(8), " / 00:03");
  }

  InlineVideo first, second;
  first.setSource(mine);
  second.setSource(mine);
  first.play();
  ASSERT_TRUE(waitUntil([&] { return first.playing(); }, 20000));
  // A second asked to play while the first plays: only the newer one plays, even once loaded.
  second.play();
  // The active video changes as soon as play() is called, before the second one has loaded, which
  // is why this check needs no wait.
  EXPECT_EQ(InlineVideo::active(), &second);
  ASSERT_TRUE(waitUntil([&] { return second.playing(); }, 20000));
  EXPECT_FALSE(first.playing());
  // Being pushed aside by another video counts as a pause, not as an error.
  EXPECT_FALSE(first.failed());
  // To the end, then play again from the start.
  second.seekToFraction(1.0);
  ASSERT_TRUE(waitUntil([&] { return !second.playing(); }, 20000));
  second.toggle();
  ASSERT_TRUE(waitUntil([&] { return second.playing(); }));
  EXPECT_TRUE(waitUntil([&] { return second.position() > 0 && second.position() < 2500; }))
      << second.position();
  second.toggle();
  EXPECT_FALSE(second.playing());
}

TEST(VideoTime, MinutesAndSecondsThenHours) {
  struct Case {
    qint64 ms;
    const char* text;
  };
  // Milliseconds are cut off, not rounded: 3599999 ms is 3599 whole seconds, so 59:59 and not an
  // hour. 3723000 ms is 3600 + 120 + 3 seconds, so 1:02:03 with an unpadded hour. A negative time
  // reads as zero.
  for (const Case c : {Case{0, "00:00"}, Case{42000, "00:42"}, Case{75000, "01:15"},
                       Case{3599999, "59:59"}, Case{3723000, "1:02:03"}, Case{3725000, "1:02:05"},
                       Case{-5, "00:00"}, Case{36000000, "10:00:00"}})
    EXPECT_EQ(VideoPlayerController::formatTime(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

}  // namespace
