/*
 * Writes the failure line for both task wrappers, reading `what` as Latin-1.
 */
#include "common/detached_task.h"

void detached_detail::logFailure(const char* what, const QString& why) {
  consoleLog(QString::fromLatin1(what) + QStringLiteral(" failed: ") + why);
}
