#include "namespace_elevation.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {
bool writeText(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  const bool written = std::fputs(text.c_str(), f) >= 0;
  return std::fclose(f) == 0 && written;
}
}  // namespace

QStringList namespaceElevation() {
  return {QCoreApplication::applicationFilePath(), QString::fromLatin1(kAsRootInNamespace)};
}

int runAsRootInNamespace(char** command) {
  // The child makes the namespaces; only its parent, still outside them, may write the maps.
  int ready[2];
  int go[2];
  if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0) return 126;
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  const pid_t child = ::fork();
  if (child < 0) return 126;
  if (child == 0) {
    char c = 0;
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      std::perror("unshare");
      ::_exit(126);
    }
    if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(126);
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::setresgid(0, 0, 0) != 0 || ::setresuid(0, 0, 0) != 0) {
      std::perror("namespace");
      ::_exit(126);
    }
    char path[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
    char* environment[] = {path, nullptr};
    ::execve(command[0], command, environment);
    std::perror("execve");
    ::_exit(127);
  }
  ::close(ready[1]);
  ::close(go[0]);
  char c = 0;
  bool mapped = ::read(ready[0], &c, 1) == 1;
  const std::string proc = "/proc/" + std::to_string(child) + "/";
  if (mapped && uid == 0) {
    mapped =
        writeText(proc + "uid_map", "0 0 65536\n") && writeText(proc + "gid_map", "0 0 65536\n");
  } else if (mapped) {
    mapped = writeText(proc + "uid_map", "0 " + std::to_string(uid) + " 1\n") &&
             writeText(proc + "setgroups", "deny") &&
             writeText(proc + "gid_map", "0 " + std::to_string(gid) + " 1\n");
  }
  if (mapped) mapped = ::write(go[1], &c, 1) == 1;
  ::close(go[1]);
  ::close(ready[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!mapped) return 126;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool namespacesAvailable() {
  static const bool available = [] {
    const QStringList command = namespaceElevation();
    return QProcess::execute(command.first(), command.mid(1) << QStringLiteral("/bin/true")) == 0;
  }();
  return available;
}
