// Screen sharing on a Wayland desktop, end to end and without a GPU: the real program on a
// headless sway of its own (Qt's Wayland platform, no X server), signed in, calls Bogdan on the
// test room server and shares the screen with the call page's own button. The desktop portal on
// the program's session bus picks the screen (nobody is there to pick in its chooser) and hands
// over a PipeWire stream painted one colour: the program asks for one monitor with the pointer,
// publishes the share in the room at the size the portal announced, Bogdan (holding the call's
// key) decodes pictures of the painted screen at that size, and its own tile previews the painted
// screen from the share's frames. The portal then ends the session, as a member
// stopping the share from the desktop does: the preview goes and the call page offers to share
// again while the call goes on. Hanging up leaves the room.
// The stand-in portal (FakeScreenCastPortal) follows the portal's published interface; where the
// machine has a GPU render node, the same road runs against the desktop's own portal
// (xdg-desktop-portal with its wlroots back end) casting an output painted that colour.
#include "sandbox/road_fixture.h"
#include "support/fake_screencast_portal.h"
#include "support/livekit_media.h"
#include "support/livekit_server.h"
#include "support/wayland_desktop.h"

#include <unistd.h>
#include <QDir>
#include <QFile>

namespace {

const QColor kPainted(0x20, 0xb0, 0x60);
const QSize kScreen(640, 360);

// A decoded colour as close to the painted one as a video codec's rounding leaves it.
bool nearlyPainted(const QColor& colour) {
  return std::abs(colour.red() - kPainted.red()) <= 16 &&
         std::abs(colour.green() - kPainted.green()) <= 16 &&
         std::abs(colour.blue() - kPainted.blue()) <= 16;
}

// What the road shares through: the stand-in portal with its painted PipeWire node, or the
// desktop's own portal casting a second output of the compositor painted the colour.
class SharedScreen {
public:
  virtual ~SharedScreen() = default;
  // Serves the portal on the program's session bus; false (and why) when it could not.
  virtual bool start(const QString& sessionBus, QString& why) = 0;
  // The portal ends the share's session by itself; false when there was none to end.
  virtual bool endSession() = 0;
  // What the portal refused the program (a client the real portal would refuse); empty when
  // the portal does not tell.
  virtual QStringList refusals() const { return {}; }
};

class StandInScreen : public SharedScreen {
public:
  bool start(const QString& sessionBus, QString& why) override {
    return portal_.start(sessionBus, &why);
  }
  bool endSession() override {
    const QStringList open = portal_.openSessions();
    if (open.size() != 1) return false;
    portal_.closeSession(open.first());
    return true;
  }
  QStringList refusals() const override { return portal_.refusals(); }
  // What the program asked for: one monitor with the pointer drawn in.
  bool askedForOneMonitor() const {
    const auto asked = portal_.selections();
    return asked.size() == 1 && asked.first().types == 1 && !asked.first().multiple &&
           asked.first().cursorModeGiven && asked.first().cursorMode == 2;
  }

private:
  FakeScreenCastPortal portal_{kPainted, kScreen};
};

// The desktop's own portal on the program's bus, its wlroots back end told to cast a second
// output that holds no window and is painted the colour.
class DesktopPortalScreen : public SharedScreen {
public:
  explicit DesktopPortalScreen(const WaylandDesktop& desktop) : desktop_(desktop) {}
  ~DesktopPortalScreen() override {
    for (QProcess* p : {&portal_, &backEnd_}) {
      p->terminate();
      if (!p->waitForFinished(3000)) p->kill();
      p->waitForFinished(3000);
    }
  }
  bool start(const QString& sessionBus, QString& why) override {
    if (!desktop_.command(QStringLiteral("create_output")) ||
        !desktop_.command(QStringLiteral("output HEADLESS-2 resolution %1x%2 pos %3 0 bg %4 "
                                         "solid_color")
                              .arg(kScreen.width())
                              .arg(kScreen.height())
                              .arg(4000)
                              .arg(kPainted.name())) ||
        !desktop_.command(QStringLiteral("focus output HEADLESS-1"))) {
      why = QStringLiteral("the compositor made no second output");
      return false;
    }
    QDir(config_.path()).mkpath(QStringLiteral("xdg-desktop-portal-wlr"));
    QFile file(QDir(config_.path()).filePath(QStringLiteral("xdg-desktop-portal-wlr/config")));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("[screencast]\nchooser_type=none\noutput_name=HEADLESS-2\n") < 0) {
      why = QStringLiteral("no portal configuration");
      return false;
    }
    file.close();
    QProcessEnvironment env = desktop_.clientEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    for (QProcess* p : {&backEnd_, &portal_}) {
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::MergedChannels);
      endWithThisProgram(*p);
    }
    backEnd_.start(QStringLiteral("/usr/libexec/xdg-desktop-portal-wlr"), {});
    portal_.start(QStringLiteral("/usr/libexec/xdg-desktop-portal"), {});
    if (!backEnd_.waitForStarted(5000) || !portal_.waitForStarted(5000)) {
      why = QStringLiteral("the desktop portal did not start");
      return false;
    }
    return true;
  }
  bool endSession() override {
    // The cast output goes away: the back end ends the session.
    return desktop_.command(QStringLiteral("output HEADLESS-2 disable"));
  }

private:
  const WaylandDesktop& desktop_;
  QTemporaryDir config_;
  QProcess backEnd_;
  QProcess portal_;
};

class WaylandShareRoadTest : public RoadFixture {
protected:
  WaylandShareRoadTest() { wayland = true; }
  // As root the road runs again as the desktop's own user (sway refuses root): nothing to set up.
  void SetUp() override {
    if (::geteuid() != 0) RoadFixture::SetUp();
  }
  // Runs this road again as the desktop's user when root; true when it did (and checked it).
  static bool ranAsSessionUser() {
    if (::geteuid() != 0) return false;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString output;
    EXPECT_EQ(WaylandDesktop::runAsSessionUser(
                  {QStringLiteral("--gtest_filter=%1.%2")
                       .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))},
                  output),
              0)
        << output.toStdString();
    return true;
  }
  const LiveKitTestServer::Participant* memberA() {
    return sandbox->rooms().participant(QLatin1String(Sandbox::kRoomIdentityOfA));
  }
  bool sharesInTheRoom() {
    const auto* me = memberA();
    if (!me) return false;
    for (const auto& t : me->tracks)
      if (t.source() == livekit::SCREEN_SHARE) return true;
    return false;
  }
  // The size A announced to the room for the share's track.
  QSize sharedSize() {
    const auto* me = memberA();
    if (me)
      for (const auto& t : me->tracks)
        if (t.source() == livekit::SCREEN_SHARE) return QSize(int(t.width()), int(t.height()));
    return {};
  }
  // The id A gave the share's track when it asked the room to publish it ("" before).
  QString sharedTrackId() {
    const auto* me = memberA();
    QString id;
    if (me)
      for (const auto& r : me->requests)
        if (r.has_add_track() && r.add_track().source() == livekit::SCREEN_SHARE)
          id = QString::fromStdString(r.add_track().cid());
    return id;
  }
  // What Bogdan's side decoded of the share, with the call's key.
  LiveKitTestMedia::ReceivedVideo seenByBogdan() {
    return sandbox->roomMedia().receivedVideo(QLatin1String(Sandbox::kRoomIdentityOfA),
                                              sharedTrackId());
  }
  // Whether the member's own tile on the call page shows the painted colour at its centre: the
  // program's preview of what it shares, drawn from the share's frames.
  bool ownTileShowsThePaintedScreen() {
    const auto own = tree->find(QStringLiteral("graphic"), QStringLiteral("You"));
    if (!own) return false;
    const QImage screen = desktop->screenshot();
    return !screen.isNull() && nearlyPainted(screen.pixelColor(own->extents.center()));
  }
  bool press(const QString& name) { return RoadFixture::press(atspi_role::button, name); }
  void shareRoad(SharedScreen& screen);
};

void WaylandShareRoadTest::shareRoad(SharedScreen& screen) {
  ASSERT_NO_FATAL_FAILURE(startProgram({QStringLiteral("--one-window")}));
  QString why;
  ASSERT_TRUE(screen.start(desktop->sessionBusAddress(), why)) << why.toStdString();
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("wayland-share-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // A calls Bogdan from the direct chat's profile; the call's page joins the room.
  ASSERT_TRUE(RoadFixture::press(QStringLiteral("page tab"), QStringLiteral("Chat"))) << context();
  ASSERT_TRUE(RoadFixture::press(QStringLiteral("list item"), QStringLiteral("Bogdan Barbu, 2")))
      << context();
  ASSERT_TRUE(press(QStringLiteral("Profile"))) << context();
  ASSERT_TRUE(press(QStringLiteral("Call"))) << context();
  // The room has A, and the program has the room: its controls are live.
  ASSERT_TRUE(waitUntil(
      [&] {
        return memberA() && memberA()->connected &&
               desktop->output().contains(QLatin1String("Call: connected"));
      },
      kPatienceMs))
      << context();

  // The call page's share button: the portal picks the screen, Bogdan sees it.
  ASSERT_TRUE(press(QStringLiteral("Share screen"))) << context();
  ASSERT_TRUE(waitUntil([&] { return sharesInTheRoom(); }, kPatienceMs))
      << "the share reached the room\n"
      << context();
  EXPECT_EQ(sharedSize(), kScreen) << "the room hears of the size the portal announced";
  // Bogdan decodes the share: pictures of the painted screen at the size announced. A few of them,
  // so that the ones decoded follow a key frame and are not a lucky first one.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto seen = seenByBogdan();
        return seen.frames >= 10 && seen.size == kScreen && nearlyPainted(seen.colour);
      },
      kPatienceMs))
      << "Bogdan saw " << seenByBogdan().frames << " pictures, the last "
      << seenByBogdan().size.width() << "x" << seenByBogdan().size.height() << " of "
      << seenByBogdan().colour.name().toStdString() << "\n"
      << context();
  ASSERT_TRUE(waitUntil([&] { return ownTileShowsThePaintedScreen(); }, kPatienceMs))
      << "the page's preview of the share shows the painted screen\n"
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Stop sharing"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("wayland-share-2-sharing"));

  // The portal ends the session: the share leaves the room, the page offers to share again.
  ASSERT_TRUE(screen.endSession());
  EXPECT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Share screen"), kPatienceMs))
      << context();
  EXPECT_TRUE(waitUntil([&] { return !ownTileShowsThePaintedScreen(); }, kPatienceMs))
      << "the preview of the share is gone\n"
      << context();
  EXPECT_TRUE(memberA()->connected) << "the call goes on";
  desktop->saveScreenshot(QStringLiteral("wayland-share-3-ended"));

  ASSERT_TRUE(press(QStringLiteral("Hang up"))) << context();
  EXPECT_TRUE(waitUntil([&] { return !memberA()->connected; }, kPatienceMs)) << context();
  EXPECT_TRUE(screen.refusals().isEmpty()) << screen.refusals().join(u'\n').toStdString();
}

TEST_F(WaylandShareRoadTest,
       ThroughTheStandInPortalTheCallSharesThePaintedScreenUntilItsSessionEnds) {
  if (ranAsSessionUser()) return;
  StandInScreen screen;
  ASSERT_NO_FATAL_FAILURE(shareRoad(screen));
  EXPECT_TRUE(screen.askedForOneMonitor());
}

TEST_F(WaylandShareRoadTest, ThroughTheDesktopsOwnPortalTheCallSharesThePaintedOutputUntilItEnds) {
  if (QDir(QStringLiteral("/dev/dri"))
          .entryList({QStringLiteral("renderD*")}, QDir::System)
          .isEmpty())
    GTEST_SKIP() << "no GPU render node (/dev/dri/renderD*): xdg-desktop-portal-wlr casts only "
                    "from a compositor that renders on one";
  if (!QFile::exists(QStringLiteral("/usr/libexec/xdg-desktop-portal-wlr")) ||
      !QFile::exists(QStringLiteral("/usr/libexec/xdg-desktop-portal")))
    GTEST_SKIP() << "xdg-desktop-portal or its wlroots back end is not installed";
  if (ranAsSessionUser()) return;
  ASSERT_TRUE(desktop->waylandDesktop()) << context();
  DesktopPortalScreen screen(*desktop->waylandDesktop());
  ASSERT_NO_FATAL_FAILURE(shareRoad(screen));
}

}  // namespace
