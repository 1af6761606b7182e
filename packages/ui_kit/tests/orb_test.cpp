// The assistant orb: its envelope frame by frame, and its shader's picture on a real GL surface
// (Xvfb with Mesa's software GL, started by the test itself).
#include "kit_engine.h"
#include "ui_kit/widgets/tarvo_orb.h"
#include "ui_kit/widgets/tarvo_orb_picture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTest>
#include <cmath>

#include "support/async.h"
#include "support/qml_view.h"
#include "support/xvfb_server.h"

namespace {

TEST(OrbEnvelope, ALongPauseCountsAsATenthOfASecond) {
  TarvoOrbController input;
  input.setLevel(0.8);
  TarvoOrbEnvelope slow(&input), capped(&input);
  for (auto* c : {&slow, &capped}) c->tick(-1);
  slow.tick(5.0);
  capped.tick(0.1);
  EXPECT_NEAR(slow.time(), 0.1, 1e-12);
  EXPECT_EQ(slow.envelope(), capped.envelope());
  EXPECT_NEAR(slow.envelope(), 0.8 * (1 - std::exp(-2.2)), 1e-9);
}

TEST(OrbEnvelope, APulsingDriveIsFollowedWithoutFallingToZero) {
  TarvoOrbController input;
  TarvoOrbEnvelope orb(&input);
  orb.tick(-1);
  double low = 1, high = 0;
  for (int frame = 0; frame < 240; ++frame) {  // 4 s at 60 frames a second, pulse every 0.25 s
    input.drive = (frame / 15) % 2 ? 0.3 : 0.85;
    orb.tick(1.0 / 60);
    if (frame > 60) {
      low = std::min(low, orb.envelope());
      high = std::max(high, orb.envelope());
    }
  }
  EXPECT_GT(high, 0.8);  // rises quickly (rate 22)
  EXPECT_GT(low, 0.3);   // never below the lower pulse
  EXPECT_LT(low, 0.6);   // but falls between pulses (release 8)
}

TEST(OrbEnvelope, ASpikeHoldsThroughItsPeakWhichDecaysWithTheRelease) {
  TarvoOrbController input;
  TarvoOrbEnvelope orb(&input);
  orb.tick(-1);
  input.setLevel(1);
  orb.tick(0.05);
  input.setLevel(0);
  for (int i = 1; i <= 10; ++i) {
    orb.tick(0.02);
    EXPECT_NEAR(orb.peak(), std::exp(-8 * 0.02 * i), 1e-9) << i;
  }
}

TEST(OrbEnvelope, DriveAboveOneIsLimitedAndGainIsClampedAtOne) {
  TarvoOrbController input;
  TarvoOrbEnvelope orb(&input);
  orb.tick(-1);
  input.drive = 3.0;
  for (int i = 0; i < 50; ++i) orb.tick(0.1);
  EXPECT_NEAR(orb.envelope(), 1.0, 1e-6);
  EXPECT_LE(orb.intensity(), 1.0);

  TarvoOrbController halfInput;
  TarvoOrbEnvelope half(&halfInput);
  half.tick(-1);
  halfInput.setLevel(0.7);
  for (int i = 0; i < 100; ++i) half.tick(0.1);
  EXPECT_NEAR(half.intensity(), 0.7, 1e-6);
  halfInput.gain = 2;
  EXPECT_EQ(half.intensity(), 1.0);
  // From QML the drive is a number or nothing.
  halfInput.setProperty("drive", 0.4);
  EXPECT_EQ(halfInput.drive, 0.4);
  halfInput.setProperty("drive", QVariant());
  EXPECT_FALSE(halfInput.drive);
}

// Shows an orb at level 0.6 on white and checks its picture: the centre coloured teal-green, the
// corners untouched white, round (left and right, top and bottom of the centre alike), and moving.
void expectARoundMovingOrb(const char* snapshotName, bool drawnOnTheCpu) {
  QQmlEngine engine;
  setUpKitEngine(engine);
  auto view = QmlView::fromText(R"(
import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
Rectangle {
    width: 300; height: 300; color: "#ffffff"
    TarvoOrb { x: 20; y: 20; controller: TarvoOrbController { objectName: "ctl"; level: 0.6 } }
})",
                                {}, &engine);
  ASSERT_TRUE(view && view->root());
  view->show();
  QObject* ctl = view->find("ctl");
  QObject* frames = view->find("tarvoOrbEnvelope");
  ASSERT_TRUE(frames);
  ASSERT_TRUE(waitUntil([&] { return frames->property("time").toDouble() > 0.3; }, 10000));
  EXPECT_EQ(view->find("tarvoOrbPicture") != nullptr, drawnOnTheCpu);
  const QImage first = view->window()->grabWindow();
  view->snapshot(snapshotName);
  const QColor centre = first.pixelColor(150, 150);
  EXPECT_GT(centre.green(), centre.red() + 40) << centre.name().toStdString();
  auto nearWhite = [&](int x, int y) {
    const QColor c = first.pixelColor(x, y);
    return c.red() >= 240 && c.green() >= 240 && c.blue() >= 240;
  };
  EXPECT_TRUE(nearWhite(22, 22));
  EXPECT_TRUE(nearWhite(278, 278));
  auto inside = [&](int x, int y) { return !nearWhite(x, y); };
  EXPECT_TRUE(inside(150, 60) && inside(150, 240) && inside(60, 150) && inside(240, 150));
  // It moves: a later frame draws another picture.
  ctl->setProperty("level", 0.0);
  const double then = frames->property("time").toDouble();
  ASSERT_TRUE(waitUntil([&] { return frames->property("time").toDouble() > then + 0.3; }, 10000));
  EXPECT_NE(view->window()->grabWindow(), first);
}

// Offscreen, windows are drawn by the software renderer, which runs no shaders: the orb is drawn on
// the CPU instead.
TEST(OrbPicture, TheSoftwareRendererDrawsARoundMovingOrb) {
  expectARoundMovingOrb("tarvo_orb_software", true);
}

// The CPU picture is the shader's formula: at rest its rim is at 0.62 of the half-width, so a pixel
// just inside is solid and one well outside is only glow, fading further out.
TEST(OrbPicture, TheCpuPictureFollowsTheShadersRim) {
  const QImage picture = TarvoOrbPicture::render(200, 0, 0, 0);
  ASSERT_EQ(picture.size(), QSize(200, 200));
  auto alphaAt = [&](double radius) {  // along the vertical axis, above the centre
    return qAlpha(picture.pixel(100, int(100 - radius * 100)));
  };
  EXPECT_EQ(alphaAt(0.3), 255);
  EXPECT_EQ(alphaAt(0.55), 255);
  EXPECT_LT(alphaAt(0.75), 120);
  EXPECT_GT(alphaAt(0.75), alphaAt(0.95));
  EXPECT_NE(TarvoOrbPicture::render(200, 1.0, 0.5, 2), picture);
}

// On an xcb display with GL the shader draws it. This test runs itself again under Xvfb.
TEST(OrbPicture, TheShaderDrawsARoundMovingOrbOnGl) {
  if (qEnvironmentVariable("QT_QPA_PLATFORM") == "xcb") {
    expectARoundMovingOrb("tarvo_orb_gl", false);
    return;
  }
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server(QStringLiteral("640x480x24"));
  ASSERT_TRUE(server.isRunning());
  QProcess self;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("DISPLAY", server.display());
  env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
  self.setProcessEnvironment(env);
  self.setProcessChannelMode(QProcess::MergedChannels);
  self.start(QCoreApplication::applicationFilePath(),
             {"--gtest_filter=OrbPicture.TheShaderDrawsARoundMovingOrbOnGl"});
  ASSERT_TRUE(self.waitForFinished(60000));
  const QByteArray out = self.readAll();
  EXPECT_EQ(self.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace
