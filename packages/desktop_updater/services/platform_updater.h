#pragma once
// The operating-system half of the updater on Linux: unpacks a verified release archive into the
// updater's private folder and checks that it is the announced newer release; at restart it hands
// the archive to the update helper installed beside the program (programs/update_helper.cpp), which
// checks it again itself and swaps it in once this process has ended, through pkexec when the
// installation is not this member's.
#include "desktop_updater/models/update_info.h"

#include <qcoro/qcorotask.h>
#include <sys/types.h>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct PlatformUpdaterOptions {
  QString workDir;         // the updater's private folder
  QString installDir;      // the folder the running program was installed into
  QString executableName;  // the program's path inside installDir
  QString currentVersion;
  QString currentBuild;
  // The update helper; the default is the one installed beside this program.
  QString helperProgram;
  // The command that runs the helper's install step with an administrator's rights when the
  // installation is not this member's; the default is {"pkexec"}.
  QStringList elevation;
  // Starts a program detached from this process; the default uses QProcess::startDetached.
  std::function<bool(const QString& program, const QStringList& arguments)> launch;
  // Ends the process; the default is std::exit.
  std::function<void(int code)> exit;
};

class PlatformUpdater {
public:
  explicit PlatformUpdater(PlatformUpdaterOptions options);

  const PlatformUpdaterOptions& options() const { return options_; }

  // The verified archive (its signature lies beside it, see signaturePath), the folder it was
  // unpacked into, and the new program folder inside that.
  std::optional<QString> archivePath;
  std::optional<QString> extractPath;
  std::optional<QString> preparedAppPath;

  // Where the detached signature of the archive at `archive` is kept.
  static QString signaturePath(const QString& archive);

  // Unpacks the (already verified) archive into a new private folder and finds the program
  // folder in it; true when it holds the release `expected` and that release is newer than the
  // running one. Sets archivePath, extractPath and preparedAppPath.
  bool installUpdate(const QString& archive, const UpdateInfo& expected);
  // Restores a preparation found in the update cache.
  void setPreparedAppPath(const std::optional<QString>& path);

  // Whether replacing installDir needs administrator rights: the folder or its parent is not
  // this user's to change.
  bool needsElevation() const;
  static bool needsElevation(uid_t installOwner, uid_t user, bool parentWritable);

  // The arguments the helper is started with at restart (see programs/update_helper.cpp): its
  // restart step for process `pid`, with the elevation command when needsElevation().
  QStringList restartArguments(qint64 pid) const;

  // Starts the helper detached and ends the process with code 0; without a preparation, or
  // without the helper, it only ends the process.
  QCoro::Task<void> restartApp();

private:
  void log(const QString& message) const;

  PlatformUpdaterOptions options_;
};
