// The update helper program (tarvo-update-helper), installed beside the program. It is the only
// code that replaces an installation and the only code the updater runs with raised rights; it
// takes nothing on trust from its caller (see release_install.h).
//
//   tarvo-update-helper install <archive> <signature> <install folder>
//     verifies and installs the release into the install folder, which must be the helper's own
//     folder. This is the step pkexec runs when the installation is not the member's.
//   tarvo-update-helper restart <pid> <archive> <signature> <install folder> <program>
//                               [<elevation command>...]
//     what the updater starts, as the member, when it restarts: waits (at most 30 seconds) for
//     process <pid> to end; installs, in this process, or, when an elevation command follows, by
//     running "<elevation command...> <this helper> install <archive> <signature> <install
//     folder>"; then starts <program> (a path inside the install folder) detached, whether the
//     release was installed or not. The helper is only run with raised rights when the member
//     cannot change it: it and every folder above it belong to root or to another user and are
//     writable by no one else (a folder with the sticky bit excepted).
//
// Exit status: 0 when the release was installed, 1 when it was refused or failed, 2 for a call
// that does not match the forms above.
#include "desktop_updater/services/release_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

extern char** environ;

namespace {
enum Status { kInstalled = 0, kFailed = 1, kUsage = 2 };

void say(const QString& line) {
  std::fprintf(stderr, "[Update Helper] %s\n", line.toLocal8Bit().constData());
}

// This program's own file, as the kernel names it: what the elevation command is asked to run.
QString ownPath() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }

// An argument vector for the exec family, alive as long as this object.
class ArgumentVector {
public:
  explicit ArgumentVector(const QStringList& arguments) {
    for (const QString& a : arguments) storage_.push_back(QFile::encodeName(a));
    for (QByteArray& a : storage_) pointers_.push_back(a.data());
    pointers_.push_back(nullptr);
  }
  const char* program() const { return pointers_.front(); }
  char** get() { return pointers_.data(); }

private:
  std::vector<QByteArray> storage_;
  std::vector<char*> pointers_;
};

// Runs the command (looked up in PATH) and waits for it: its exit status, or -1.
int runAndWait(const QStringList& command) {
  ArgumentVector argv(command);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv.program(), nullptr, nullptr, argv.get(), environ) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the program in a session of its own, in the folder "/", without this helper's standard
// streams; it outlives the helper.
bool startDetached(const QString& program) {
  ArgumentVector argv({program});
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addchdir_np(&actions, "/");
  ::posix_spawnattr_init(&attributes);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int started =
      ::posix_spawn(&pid, argv.program(), &actions, &attributes, argv.get(), environ);
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  return started == 0;
}

bool isAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Whether `user` could change the file at `path` or a folder above it, and with it what an
// administrator is asked to run: each must belong to root or to another user and be writable by
// no one else, except a folder with the sticky bit (such as /tmp), whose entries only their owners
// may replace.
bool changeableBy(const QString& path, uid_t user) {
  for (QString p = path;; p = QFileInfo(p).path()) {
    struct stat st {};
    if (::lstat(QFile::encodeName(p).constData(), &st) != 0) return true;
    if (user != 0 && st.st_uid == user) return true;
    const bool sticky = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !sticky) return true;
    if (p == QLatin1String("/")) return false;
  }
}

int install(const QString& archive, const QString& signature, const QString& installDir,
            const QString& helperPath) {
  const release_install::InstallRequest request{archive, signature, installDir,
                                                QFileInfo(helperPath).path()};
  // Whatever the caller's mask, nothing installed is writable by group or others. The program
  // started afterwards gets the member's own mask back.
  const mode_t mask = ::umask(022);
  const auto done = release_install::install(request, say);
  ::umask(mask);
  if (!done) {
    say(QStringLiteral("Refused: ") + done.error());
    return kFailed;
  }
  return kInstalled;
}

int restart(const QStringList& arguments) {
  bool numeric = false;
  const pid_t pid = pid_t(arguments[1].toLongLong(&numeric));
  const QString &archive = arguments[2], &signature = arguments[3], &installDir = arguments[4],
                &program = arguments[5];
  if (!numeric || pid <= 0 || program.isEmpty() || QDir::isAbsolutePath(program) ||
      program.split('/').contains(QStringLiteral("..")))
    return kUsage;
  // Taken now: the install replaces the folder this program lies in.
  const QString self = ownPath();
  say(QStringLiteral("Waiting for the program to end..."));
  for (int tries = 0; tries < 150 && isAlive(pid); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

  const QStringList elevation = arguments.mid(6);
  int result = kFailed;
  if (elevation.isEmpty()) {
    result = install(archive, signature, installDir, self);
  } else if (changeableBy(self, ::getuid())) {
    // Anything running as this user could have put its own program in the helper's place.
    say(QStringLiteral("This user could change %1; it is not run with raised rights").arg(self));
  } else {
    say(QStringLiteral("Installing through ") + elevation.first());
    const int code = runAndWait(
        elevation + QStringList{self, QStringLiteral("install"), archive, signature, installDir});
    result = code == kInstalled ? kInstalled : kFailed;
  }
  if (result != kInstalled) say(QStringLiteral("The installed program is kept."));
  say(QStringLiteral("Opening the program..."));
  if (!startDetached(QDir(installDir).filePath(program)))
    say(QStringLiteral("The program did not start"));
  return result;
}
}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QFile::decodeName(argv[i]));
  const QString mode = arguments.value(0);
  if (mode == QLatin1String("install") && arguments.size() == 4)
    return install(arguments[1], arguments[2], arguments[3], ownPath());
  if (mode == QLatin1String("restart") && arguments.size() >= 6) {
    if (const int result = restart(arguments); result != kUsage) return result;
  }
  std::fprintf(stderr,
               "usage: %s install ARCHIVE SIGNATURE INSTALL_FOLDER\n"
               "       %s restart PID ARCHIVE SIGNATURE INSTALL_FOLDER PROGRAM [ELEVATION...]\n",
               release_install::kHelperProgram, release_install::kHelperProgram);
  return kUsage;
}
