#include "support/program_end.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

void endWithThisProgram(QProcess& process) {
  const pid_t parent = ::getpid();
  process.setChildProcessModifier([parent] {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The program may have ended between the fork and the line above: then no signal would come.
    if (::getppid() != parent) ::raise(SIGTERM);
  });
}

Watchdog::Watchdog(const QString& script, const QStringList& arguments) {
  // The watchdog reads its standard input until this program's end closes the other end of the
  // socket pair, which only this program holds (close-on-exec keeps it from every other child;
  // a socket rather than a pipe, so that writing to a watchdog that is gone raises no SIGPIPE). A
  // line
  // "dismiss" first lets it go without running the script.
  const std::string wrapped =
      "IFS= read -r line; [ \"$line\" = dismiss ] && exit 0\n" + script.toStdString();
  std::vector<std::string> strings{"/bin/sh", "-c", wrapped, "watchdog"};
  strings.reserve(strings.size() + std::size_t(arguments.size()));
  for (const QString& a : arguments) strings.push_back(a.toStdString());
  std::vector<char*> argv;
  argv.reserve(strings.size() + 1);
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls until exec. A session of its own: a signal to this program's
    // process group (a terminal's Ctrl-C, a runner ending the group) does not reach it.
    ::setsid();
    ::dup2(fds[0], STDIN_FILENO);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[0]);
  if (null >= 0) ::close(null);
  if (pid < 0) {
    ::close(fds[1]);
    return;
  }
  socket_ = fds[1];
  pid_ = pid;
}

Watchdog::~Watchdog() { dismiss(); }

void Watchdog::finish() { end(true); }

void Watchdog::dismiss() { end(false); }

void Watchdog::end(bool run) {
  if (pid_ <= 0) return;
  if (!run) {
    static const char line[] = "dismiss\n";
    [[maybe_unused]] const ssize_t sent = ::send(socket_, line, sizeof line - 1, MSG_NOSIGNAL);
  }
  ::close(socket_);
  socket_ = -1;
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}
