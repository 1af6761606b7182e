#include <gtest/gtest.h>
#include <signal.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "support/async.h"
#include "support/jmap_server.h"
#include "support/program_end.h"
#include "support/xvfb_server.h"

namespace {
const char* const kReportVariable = "TARVO_PROGRAM_END_REPORT";

bool alive(qint64 pid) {
  // A zombie has ended: only its entry in the process table waits for its parent.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  return close > 0 && line.mid(close + 2, 1) != "Z";
}
}  // namespace

// Run only by the test below, in a program of its own: starts the servers a test program starts,
// reports them and waits to be ended.
TEST(ProgramEnd, DISABLED_HoldsServersUntilEnded) {
  const QString report = qEnvironmentVariable(kReportVariable);
  ASSERT_FALSE(report.isEmpty());
  JmapServer* mail = JmapServer::get();
  ASSERT_TRUE(mail) << JmapServer::startError().toStdString();
  XvfbServer xvfb;
  ASSERT_TRUE(xvfb.isRunning());
  const QString folder = QFileInfo(mail->value(QStringLiteral("JMAP_SMTP_SINK_DIR"))).path();
  QFile out(report + QStringLiteral(".part"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QStringLiteral("%1\n%2\n%3\n%4\n")
                .arg(mail->value(QStringLiteral("JMAP_PID")),
                     mail->value(QStringLiteral("JMAP_SMTP_PID")),
                     QString::number(xvfb.processId()), folder)
                .toUtf8());
  out.close();
  QFile::rename(report + QStringLiteral(".part"), report);
  for (;;) QThread::sleep(60);
}

TEST(ProgramEnd, ServersEndWhenTheirTestProgramDies) {
  // Killed (as a crash or a runner's timeout ends it: no code of its own runs at its end), or
  // terminated as scripts/sandbox ends its sandbox.
  for (const int signal : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(signal);
    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("report"));
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kReportVariable), report);
    holder.setProcessEnvironment(env);
    holder.setProcessChannelMode(QProcess::ForwardedChannels);
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=ProgramEnd.DISABLED_HoldsServersUntilEnded"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(holder.waitForStarted(5000));
    ASSERT_TRUE(waitUntil(
        [&] { return QFile::exists(report) || holder.state() != QProcess::Running; }, 240000));
    QFile in(report);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "the holder ended before it reported";
    const QStringList lines = QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const QList<qint64> pids{lines[0].toLongLong(), lines[1].toLongLong(), lines[2].toLongLong()};
    for (qint64 pid : pids) ASSERT_TRUE(alive(pid)) << pid;
    ASSERT_TRUE(QFileInfo::exists(lines[3]));

    ::kill(pid_t(holder.processId()), signal);
    ASSERT_TRUE(holder.waitForFinished(30000));
    // Cyrus, the SMTP sink and the X server end, and the server's folder goes.
    EXPECT_TRUE(waitUntil(
        [&] {
          return std::none_of(pids.begin(), pids.end(), alive) && !QFileInfo::exists(lines[3]);
        },
        60000))
        << "left running: Cyrus " << alive(pids[0]) << ", SMTP sink " << alive(pids[1]) << ", Xvfb "
        << alive(pids[2]) << "; folder left: " << QFileInfo::exists(lines[3]);
  }
}

TEST(ProgramEnd, AWatchdogRunsOnceFinishedAndNotWhenDismissed) {
  struct Case {
    bool finish;
    bool ran;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    QTemporaryDir folder;
    const QString mark = folder.filePath(QStringLiteral("ran"));
    {
      Watchdog watchdog(QStringLiteral("echo ran >\"$1\""), {mark});
      ASSERT_TRUE(watchdog.isWatching());
      EXPECT_FALSE(QFileInfo::exists(mark));
      if (c.finish)
        watchdog.finish();
      else
        watchdog.dismiss();
      EXPECT_FALSE(watchdog.isWatching());
    }
    EXPECT_EQ(QFileInfo::exists(mark), c.ran) << c.finish;
  }
}
