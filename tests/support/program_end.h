#pragma once
// Servers a test program starts end with it, however it ends: after a crash, a signal or a kill
// nothing it started is left running (and no state folder is left behind).
#include <sys/types.h>
#include <QString>
#include <QStringList>

class QProcess;

// The process `process` starts next gets SIGTERM when this program ends (the kernel's parent-death
// signal). The kernel sends it when the thread that started the child ends, so start such servers
// from the thread that lives as long as the program (the main thread). Call before start().
void endWithThisProgram(QProcess& process);

// For servers that leave the process that started them (daemons, process groups of their own):
// a watchdog outside this program's process group and session waits for this program to end and
// then runs `script` with /bin/sh (`arguments` as $1, $2, ...). finish() runs it now and waits for
// it; dismiss() lets the watchdog go without running it, and so does the destructor (an owner that
// ended its server itself leaves nothing for the watchdog to do).
class Watchdog {
public:
  Watchdog(const QString& script, const QStringList& arguments);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  bool isWatching() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void finish();
  void dismiss();

private:
  void end(bool run);
  int socket_ = -1;  // this program's end of the watchdog's standard input
  pid_t pid_ = -1;
};
