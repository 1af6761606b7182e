/*
 * Checks when a conversation reloads after a reconnect or a return to the front, and what opening
 * a file row does. The reload tests move a clock by hand and count callbacks; reconnects travel
 * through a stream and need the event loop to run, while resumes are called directly or come from
 * the application's lifecycle. The file tests put rows into a controller, open them by id and
 * record what reaches the launcher or the page opener. Those two hooks and the lifecycle are
 * shared by the process, so the tests reset them before leaving.
 */
#include "chat_kit/chat_kit.h"
#include "conversation/pages/messages/messages_controller.h"
#include "conversation/resync/realtime_resync.h"
#include "desktop/app_lifecycle.h"
#include "desktop/app_router.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "support/async.h"
#include "support/manual_clock.h"

namespace {

const QDateTime kStart(QDate(2026, 5, 1), QTime(9, 0));

// Several passes, so that work posted while one pass runs can be handled by the next. Counting
// reloads without this could look before the event was delivered.
void drain() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

struct Resync : ::testing::Test {
  StreamController<RealtimeReconnected> reconnects;
  QDateTime now = kStart;
  int reloads = 0;
  // Declared last because its callbacks use the members above: they are built before it and
  // destroyed after it. The time is read afresh on each call, so assigning to now moves the clock.
  RealtimeResync resync{[this] { ++reloads; }, reconnects.stream(), [this] { return now; }};

  void reconnect() {
    reconnects.add(RealtimeReconnected{});
    drain();
  }
};

// When a trigger reloads, counted from a successful load at the start.
TEST_F(Resync, ReloadsOnlyWhenTheLastLoadIsOldEnough) {
  struct Case {
    const char* name;
    // False means no load is known, and then either trigger reloads even with no time passed.
    bool synced;
    qint64 secondsLater;
    bool resume;  // else a reconnect
    int reloads;
  };
  // The two triggers have separate limits. A reconnect is held back at 3 s and reloads at 6 s; a
  // resume must be more than 180 s after the load, so 180 gives none and 181 gives one.
  const Case cases[] = {
      {"reconnect 3 s after a load", true, 3, false, 0},
      {"reconnect 6 s after a load", true, 6, false, 1},
      {"resume 179 s after a load", true, 179, true, 0},
      {"resume exactly 180 s after a load", true, 180, true, 0},
      {"resume 181 s after a load", true, 181, true, 1},
      {"resume before any load", false, 0, true, 1},
      {"reconnect before any load", false, 0, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own stream, clock and resync, so no load time carries over from the case
    // before.
    StreamController<RealtimeReconnected> stream;
    QDateTime clock = kStart;
    int count = 0;
    RealtimeResync r([&] { ++count; }, stream.stream(), [&] { return clock; });
    // Must come before the clock moves, as it records the time of the load. Marked afterwards,
    // every load would be 0 s old.
    if (c.synced) r.markSynced();
    clock = kStart.addSecs(c.secondsLater);
    if (c.resume) {
      r.onResumed();
    } else {
      stream.add(RealtimeReconnected{});
      drain();
    }
    EXPECT_EQ(count, c.reloads);
  }
}

TEST_F(Resync, TwoReconnectsTwoSecondsApartReloadOnceAndNothingAfterDispose) {
  // Nothing marks a load here. The first reconnect reloads because none is known, and that reload
  // itself starts the interval that holds back the one 2 s later.
  reconnect();
  now = now.addSecs(2);
  reconnect();
  EXPECT_EQ(reloads, 1);
  now = now.addSecs(4);  // 6 s after the first reload
  reconnect();
  EXPECT_EQ(reloads, 2);
  resync.dispose();
  // Well past both limits, so only the dispose can be what keeps the count at 2.
  now = now.addSecs(600);
  reconnect();
  resync.onResumed();
  EXPECT_EQ(reloads, 2);
}

// Only web addresses, and files of the app's own temporary folder, go to the launcher.
TEST(OpenFile, HandsTheLauncherOnlyWebAddressesAndTheAppsTemporaryFiles) {
  QDir().mkpath(ChatKit::pendingFilesFolder());
  const QString own = QDir(ChatKit::pendingFilesFolder()).filePath("pasted.png");
  {
    // The inner block closes the file, so its content is written out before the path is used.
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("png");
  }
  struct Case {
    QString source;
    bool opens;
  };
  const Case cases[] = {
      {"https://files.example/report.pdf?sig=abc", true},
      {"http://files.example/report.pdf", true},
      {own, true},
      {QUrl::fromLocalFile(own).toString(), true},
      {"/etc/passwd", false},
      {QUrl::fromLocalFile("/etc/passwd").toString(), false},
      {ChatKit::pendingFilesFolder() + "/../../etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://files.example/x", false},
      {"https://", false},
      {"smb://server/share/x.doc", false},
      {"", false},
  };
  QList<QUrl> launched;
  // The hook outlives this test while the lambda refers to a local list, so it has to be taken out
  // again before the end.
  MessagesController::setLauncher([&](const QUrl& url) { launched << url; });
  MessagesController controller;
  for (int i = 0; i < int(std::size(cases)); ++i) {
    ChatRow row;
    row.kind = ChatRowKind::file;
    // The index makes each id unique, so all rows can sit in the controller together and each is
    // opened by its own id.
    row.id = QStringLiteral("m%1:file:0").arg(i);
    row.source = cases[i].source;
    controller.chatController()->insert(row);
  }
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].source.toStdString());
    launched.clear();
    EXPECT_EQ(controller.openFile(QStringLiteral("m%1:file:0").arg(i)), cases[i].opens);
    EXPECT_EQ(launched.size(), cases[i].opens ? 1 : 0);
  }
  EXPECT_FALSE(controller.openFile("absent:file:0"));
  // A video plays on the app's own page, only from https or the member's own files, and never
  // goes to the launcher.
  QStringList played;
  AppRouter::setPageOpener([&](const QString& page) { played << page; });
  const Case videos[] = {
      {"https://files.example/clip.mp4", true},
      {own, true},
      {"http://files.example/clip.mp4", false},
      {"/etc/passwd", false},
  };
  for (int i = 0; i < int(std::size(videos)); ++i) {
    ChatRow row;
    row.kind = ChatRowKind::file;
    row.id = QStringLiteral("v%1:file:0").arg(i);
    // The row's kind is still file; the MIME type is what sends it to the player. That is why
    // plain http, accepted for a document above, is refused here.
    row.mimeType = QStringLiteral("video/mp4");
    row.source = videos[i].source;
    controller.chatController()->insert(row);
    SCOPED_TRACE(videos[i].source.toStdString());
    played.clear();
    launched.clear();
    EXPECT_EQ(controller.openFile(row.id), videos[i].opens);
    EXPECT_EQ(played, videos[i].opens ? QStringList{"VideoPlayerPage"} : QStringList{});
    EXPECT_TRUE(launched.isEmpty());
  }
  AppRouter::setPageOpener({});
  MessagesController::setLauncher({});
  QFile::remove(own);
}

}  // namespace

namespace {

// The process clock and the application's lifecycle drive a resync made without either given.
TEST(ResyncOnTheProcessClock, ReturnToTheFrontAfterMoreThan180SecondsReloads) {
  // Set up before the load is marked, so that the load's time and the later checks come from the
  // same clock.
  ManualClock clock;
  // The lifecycle is a single object for the process; resetting it here and at the end keeps state
  // from passing between tests.
  AppLifecycle::instance().resetForTesting();
  StreamController<RealtimeReconnected> reconnects;
  int reloads = 0;
  RealtimeResync resync([&] { ++reloads; }, reconnects.stream());
  resync.markSynced();
  const auto awayAndBack = [] {
    AppLifecycle::instance().setWindowShown(false);
    AppLifecycle::instance().setWindowShown(true);
    AppLifecycle::instance().setApplicationActive(true);
  };
  clock.advance(std::chrono::seconds(180));
  awayAndBack();
  EXPECT_EQ(reloads, 0);
  // Now 181 s after the marked load. The return at 180 s did not reload and did not restart the
  // count either, otherwise this one would be only 1 s old.
  clock.advance(std::chrono::seconds(1));
  awayAndBack();
  EXPECT_EQ(reloads, 1);
  AppLifecycle::instance().resetForTesting();
}

}  // namespace
