#include "common/url_path.h"

#include <QUrl>

QString pathSegment(const QString& identifier) {
  // "." and ".." would still be read as path steps once encoded as themselves.
  if (identifier == QLatin1String(".")) return QStringLiteral("%2E");
  if (identifier == QLatin1String("..")) return QStringLiteral("%2E%2E");
  return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

QString pathSegment(qint64 identifier) { return QString::number(identifier); }
