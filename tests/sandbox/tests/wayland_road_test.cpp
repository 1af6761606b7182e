// The program on a Wayland desktop of its own (a headless sway, run as an unprivileged user, as
// sway wants): with no X server at all it starts on Qt's Wayland platform and draws its first page
// over the output the compositor gives it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/async.h"
#include "support/build_paths.h"
#include "support/program_end.h"
#include "support/wayland_desktop.h"

namespace {

const QRgb kBackground = qRgb(0x30, 0x20, 0x10);

// The share of sampled pixels that are not the output's background colour.
double drawnShare(const QImage& screen) {
  if (screen.isNull()) return 0;
  int drawn = 0;
  int all = 0;
  for (int y = 0; y < screen.height(); y += 8)
    for (int x = 0; x < screen.width(); x += 8) {
      ++all;
      if ((screen.pixel(x, y) & 0xffffff) != (kBackground & 0xffffff)) ++drawn;
    }
  return all ? double(drawn) / all : 0;
}

TEST(WaylandRoadTest, WithoutAnXServerTheProgramDrawsItsFirstPageOnWayland) {
  if (::geteuid() == 0) {
    QString output;
    EXPECT_EQ(WaylandDesktop::runAsSessionUser({QStringLiteral("--gtest_filter=WaylandRoadTest.*")},
                                               output),
              0)
        << output.toStdString();
    return;
  }
  WaylandDesktop desktop(besideThisProgram(TARVO_WAYLAND_SESSION), QStringLiteral("#302010"),
                         QSize(1280, 800));
  ASSERT_TRUE(desktop.isRunning()) << desktop.failure().toStdString();
  EXPECT_LT(drawnShare(desktop.screenshot()), 0.01) << "only the painted output before the start";

  QTemporaryDir home;
  QProcess program;
  program.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "TARVO_SETTINGS"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("WAYLAND_DISPLAY"), desktop.waylandDisplay());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), desktop.runtimeDir());
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), desktop.busAddress());
  program.setProcessEnvironment(env);
  endWithThisProgram(program);
  program.start(besideThisProgram(TARVO_PROGRAM), {});
  ASSERT_TRUE(program.waitForStarted(5000));
  QString log;
  const bool drawn = waitUntil(
      [&] {
        log += QString::fromUtf8(program.readAll());
        return log.contains(QLatin1String("first frame after")) &&
               drawnShare(desktop.screenshot()) > 0.9;
      },
      60000);
  const QImage screen = desktop.screenshot();
  const QString folder = qEnvironmentVariable("TARVO_SNAPSHOT_DIR");
  if (!folder.isEmpty())
    screen.save(QDir(folder).absoluteFilePath(QStringLiteral("wayland-first-page.png")));
  EXPECT_TRUE(drawn) << "the program's window covers the output: " << drawnShare(screen) << "\n"
                     << log.toStdString();
  EXPECT_EQ(program.state(), QProcess::Running) << log.toStdString();
  program.terminate();
  program.waitForFinished(10000);
}

}  // namespace
