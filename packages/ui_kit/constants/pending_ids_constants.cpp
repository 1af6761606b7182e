/*
 * Builds and recognises the identifiers through one shared prefix, so the two methods cannot
 * disagree about its spelling.
 */
#include "ui_kit/constants/pending_ids_constants.h"

namespace {
const QString& prefix() {
  static const QString p = QStringLiteral("openApp_");
  return p;
}
}  // namespace

QString PendingIdsConstants::openApp(const QString& tag) { return prefix() + tag; }

bool PendingIdsConstants::isOpenApp(const QString& id) {
  return id.startsWith(prefix(), Qt::CaseSensitive);
}
