#pragma once
// The operating-system half of the updater on Linux: unpacks a verified release archive into the
// updater's private folder, checks that it is the announced newer release, and at restart hands
// the prepared program folder to a helper that swaps it in once this process has ended.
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
  // Starts a program detached from this process; the default uses QProcess::startDetached.
  std::function<bool(const QString& program, const QStringList& arguments)> launch;
  // Ends the process; the default is std::exit.
  std::function<void(int code)> exit;
};

class PlatformUpdater {
public:
  // The file inside a release's program folder that names the release it holds.
  static constexpr const char* releaseManifest = "release.json";

  explicit PlatformUpdater(PlatformUpdaterOptions options);

  const PlatformUpdaterOptions& options() const { return options_; }

  // The folder the last archive was unpacked into, and the new program folder inside it.
  std::optional<QString> extractPath;
  std::optional<QString> preparedAppPath;

  // Unpacks the (already verified) archive into a new private folder and finds the program
  // folder in it; true when it holds the release `expected` and that release is newer than the
  // running one. Sets extractPath and preparedAppPath.
  bool installUpdate(const QString& archivePath, const UpdateInfo& expected);
  // Restores a preparation found in the update cache.
  void setPreparedAppPath(const std::optional<QString>& path);

  // Whether replacing installDir needs administrator rights: the folder or its parent is not
  // this user's to change.
  bool needsElevation() const;
  static bool needsElevation(uid_t installOwner, uid_t user, bool parentWritable);

  // The fixed text of the restart helper. It takes every path as an argument:
  //   install <pid> <new program folder> <install folder> <executable> <elevate 0|1>
  //     waits for <pid> to end, swaps the folders (through pkexec when elevate is 1), starts
  //     the program from the install folder and deletes itself;
  //   swap <new program folder> <install folder>
  //     copies the new folder beside the installed one, then renames; a failed step leaves the
  //     installed program as it was.
  static QString helperScript();
  // The argument vector the helper at `helperPath` is started with.
  QStringList restartArguments(const QString& helperPath, qint64 pid) const;

  // Writes the helper fresh, starts it detached and ends the process with code 0; without a
  // preparation it only ends the process.
  QCoro::Task<void> restartApp();

private:
  void log(const QString& message) const;
  std::optional<QString> findApp(const QString& folder) const;

  PlatformUpdaterOptions options_;
};
