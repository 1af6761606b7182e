/*
 * Text is percent-encoded from its UTF-8 bytes, so "a/b" becomes "a%2Fb"; the dot names are
 * refused first because the encoding leaves dots unchanged.
 */
#include "common/url_path.h"

#include <QUrl>

QString pathSegment(const QString& identifier) {
  if (identifier.isEmpty() || identifier == QLatin1String(".") || identifier == QLatin1String(".."))
    throw std::invalid_argument("an identifier that cannot stand in a request path: \"" +
                                identifier.toStdString() + "\"");
  return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

QString pathSegment(qint64 identifier) { return QString::number(identifier); }
