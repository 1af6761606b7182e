/*
 * Tries a module's possible places in order, loads the library and resolves one named function,
 * remembering each success in a table shared by all threads. The first candidate that both loads
 * and has the entry wins.
 */
#include "common/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QStringList>

#include "common/logger.h"

QFunctionPointer programModuleEntry(const QString& fileName, const char* entry,
                                    const QString& path) {
  QStringList candidates{path};
  if (path.isEmpty()) {
    const QDir programDir(QCoreApplication::applicationDirPath());
    // A program at the top of the build folder (a test program) finds them in host/, where the
    // build puts them beside the program.
    candidates = {programDir.filePath(fileName),
                  programDir.filePath(QStringLiteral("../lib/") + fileName),
                  programDir.filePath(QStringLiteral("host/") + fileName)};
  }
  static QMutex mutex;
  static QHash<QString, QFunctionPointer> entries;
  const QMutexLocker locked(&mutex);
  for (const QString& candidate : candidates) {
    // The key joins path and entry, so two entries of one module are kept apart. Failures are not
    // stored: a later call tries the files again.
    const QString key = candidate + u'#' + QLatin1String(entry);
    if (const auto it = entries.constFind(key); it != entries.constEnd()) return *it;
    // Destroying a QLibrary does not unload the library, so the stored pointer outlives this
    // object.
    QLibrary library(candidate);
    if (!library.load()) continue;
    if (QFunctionPointer found = library.resolve(entry)) {
      entries.insert(key, found);
      return found;
    }
  }
  consoleLog(QStringLiteral("the module %1 cannot be loaded").arg(fileName));
  return nullptr;
}
