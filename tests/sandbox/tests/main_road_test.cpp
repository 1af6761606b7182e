// The main road through the real program, taken as a person takes it, with keys and clicks only:
// the onboarding of a fresh home, sign-in with e-mail and password, the desktop shell with its
// unread badges, a message from B raising them, quitting, and a second start that opens the shell
// at once. What the program shows is read from the screen (the rail badge's digits); the launcher
// badge as a dock reads it (the session bus); the requests from the sandbox's log.
#include "sandbox/desktop_session.h"
#include "sandbox/launcher_badge_listener.h"
#include "sandbox/road_fixture.h"
#include "sandbox/sandbox.h"
#include "sandbox/sign_in_road.h"
#include "support/async.h"
#include "support/build_paths.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

using sign_in_road::railBadge;

// The line B posts in the read conversation.
const QString kPostedText = QStringLiteral("Launch checklist is ready for review");

qsizetype unreadSummaryRequests(const Sandbox& sandbox) {
  qsizetype n = 0;
  for (const QString& line : sandbox.served())
    if (line.startsWith(QLatin1String("chat GET ")) &&
        line.endsWith(QLatin1String("/conversations/unread-summary/")))
      ++n;
  return n;
}

// How much of what the onboarding draws (its pixels that are not the page's background) a screen
// shows in the same place: near 1 for the onboarding itself, near 0 for a blank window or the
// shell, whose pages share the onboarding's background.
double showsOnboarding(const QImage& screen, const QImage& onboarding) {
  if (screen.size() != onboarding.size() || onboarding.isNull()) return 0;
  qint64 marks = 0, same = 0;
  for (int y = 0; y < onboarding.height(); y += 2)
    for (int x = 0; x < onboarding.width(); x += 2) {
      const QRgb mark = onboarding.pixel(x, y);
      if (mark == sign_in_road::kBackground) continue;
      ++marks;
      same += screen.pixel(x, y) == mark;
    }
  return marks == 0 ? 0 : double(same) / double(marks);
}

class MainRoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    sandbox = std::make_unique<Sandbox>(dir.filePath(QStringLiteral("sandbox")));
    desktop = std::make_unique<DesktopSession>(
        DesktopSession::Options{besideThisProgram(TARVO_PROGRAM), sandbox->settingsPath(),
                                dir.filePath(QStringLiteral("home"))});
  }

  // What a failure should show: the program's output and the requests served.
  std::string context() {
    return ("program: " + desktop->state() + "\noutput:\n" + desktop->output() + "\nrequests:\n" +
            sandbox->served().join('\n'))
        .toStdString();
  }

  // Waits until the rail's badge reads `count`; the last reading when it never does.
  std::optional<int> waitForRailCount(int count, int timeoutMs = 30000) {
    std::optional<int> read;
    waitUntil(
        [&] {
          const auto badge = railBadge(desktop->screenshot());
          read = badge ? badge->count : std::nullopt;
          return read == count;
        },
        timeoutMs);
    return read;
  }

  QTemporaryDir dir;
  std::unique_ptr<Sandbox> sandbox;
  std::unique_ptr<DesktopSession> desktop;
};

TEST_F(MainRoadTest, OnboardingSignInBadgesAndASecondStartStraightIntoTheShell) {
  ASSERT_TRUE(desktop->hasDisplay());

  // ---- A fresh home: the onboarding.
  ASSERT_TRUE(desktop->start());
  ASSERT_TRUE(desktop->waitForFirstFrame()) << context();
  const QString bus = desktop->sessionBusAddress();
  ASSERT_FALSE(bus.isEmpty());
  LauncherBadgeListener launcher(bus);
  ASSERT_TRUE(launcher.isListening());
  // The program's output reaches the test through a pipe, behind the frame the screen shows.
  EXPECT_TRUE(waitUntil(
      [&] { return desktop->output().contains(QLatin1String("first page: OnboardingPage")); },
      10000))
      << context();
  EXPECT_FALSE(railBadge(desktop->screenshot()).has_value());
  const QImage onboarding = desktop->screenshot();

  // ---- Onboarding, then sign-in with e-mail and password.
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("road-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // ---- The desktop shell: the rail's chat badge counts the conversations with unread messages
  // (direct and design: 2), the launcher badge every unread message (3).
  EXPECT_EQ(waitForRailCount(2), 2) << context();
  desktop->saveScreenshot(QStringLiteral("road-2-shell"));
  // The shell clears the launcher badge as it starts, then sets the count once the summary is in.
  ASSERT_TRUE(waitUntil(
      [&] { return !launcher.updates().isEmpty() && launcher.updates().last().count == 3; }, 15000))
      << context();
  {
    const auto last = launcher.updates().last();
    EXPECT_EQ(last.uri, QStringLiteral("application://tarvo.desktop"));
    EXPECT_TRUE(last.visible);
  }
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("core"), QStringLiteral("POST"),
                                 QStringLiteral("/authorization/token/")))
      << context();
  // The main page reads it once at start for the badges; the conversation list, which would read
  // it too, is not built while the office shows.
  EXPECT_TRUE(waitUntil([&] { return unreadSummaryRequests(*sandbox) >= 1; }, 15000)) << context();
  const qsizetype summariesBefore = unreadSummaryRequests(*sandbox);
  EXPECT_EQ(summariesBefore, 1) << context();
  // Every service answered what the program asked at start: no request failed.
  EXPECT_EQ(failedRequestLines(desktop->output()), QStringList()) << context();

  // ---- B posts in the read conversation: both badges rise by one. With no list to move them, the
  // main page reads the summary again once the unread events have settled: once for the burst.
  ASSERT_TRUE(sandbox->realtime().waitFor([&] {
    return sandbox->realtime().subscribers(Sandbox::personalChannelOfA()).size() == 1;
  })) << context();
  const auto posted = sandbox->command(
      QStringLiteral("post %1 %2").arg(QLatin1String(Sandbox::kReadConversation), kPostedText));
  ASSERT_TRUE(posted) << posted.error().toStdString();
  EXPECT_EQ(waitForRailCount(3), 3) << context();
  ASSERT_TRUE(waitUntil([&] { return launcher.updates().last().count == 4; }, 15000)) << context();
  desktop->saveScreenshot(QStringLiteral("road-3-after-post"));
  // No further reload follows the settled events.
  QElapsedTimer quiet;
  quiet.start();
  waitUntil([&] { return quiet.elapsed() > 2000; }, 3000);
  EXPECT_EQ(unreadSummaryRequests(*sandbox), summariesBefore + 1) << context();
  EXPECT_TRUE(launcher.updates().last().visible);

  // ---- Ctrl+Q quits.
  ASSERT_TRUE(desktop->key(QStringLiteral("ctrl+q")));
  ASSERT_TRUE(desktop->waitForExit(20000)) << context();
  const qsizetype firstRunLength = desktop->output().size();

  // ---- A second start in the same home and keyring: the shell at once, no onboarding frame.
  // Every screen from the first frame on is looked at until the badge shows.
  ASSERT_TRUE(desktop->start());
  ASSERT_TRUE(desktop->waitForFirstFrame()) << context();
  desktop->saveScreenshot(QStringLiteral("road-4-second-start-first-frame"));
  double mostLikeOnboarding = 0;
  std::optional<int> count;
  waitUntil(
      [&] {
        const QImage screen = desktop->screenshot();
        mostLikeOnboarding = std::max(mostLikeOnboarding, showsOnboarding(screen, onboarding));
        const auto badge = railBadge(screen);
        count = badge ? badge->count : std::nullopt;
        return count == 3;
      },
      30000);
  EXPECT_EQ(count, 3) << context();
  EXPECT_LT(mostLikeOnboarding, 0.5) << "a frame of the second start looked like the onboarding";
  desktop->saveScreenshot(QStringLiteral("road-5-second-start-shell"));
  const QString secondRun = desktop->output().mid(firstRunLength);
  EXPECT_TRUE(secondRun.contains(QLatin1String("first page: MainIncludedPage")))
      << secondRun.toStdString();
  EXPECT_FALSE(secondRun.contains(QLatin1String("first page: OnboardingPage")));
  ASSERT_TRUE(desktop->key(QStringLiteral("ctrl+q")));
  ASSERT_TRUE(desktop->waitForExit(20000)) << context();

  // ---- Nothing secret or private in anything the program wrote.
  const QString output = desktop->output();
  for (const QString& secret : sandbox->secrets())
    EXPECT_FALSE(output.contains(secret)) << "the program's output holds a password or token";
  QStringList texts{kPostedText};
  for (const auto& messages : sandbox->chat().messages)
    for (const Json& message : messages) texts << fromStd(message.value("body", std::string()));
  texts.removeAll(QString());
  for (const QString& text : texts)
    EXPECT_FALSE(output.contains(text))
        << "the program's output holds a message: " << text.toStdString();
}

}  // namespace
