#pragma once
// The background colour of a name's initials avatar: the same name gives the same colour on every
// screen, in every window, after every restart and on every machine. A fixed palette is indexed by
// a 32-bit FNV-1a hash of the trimmed, lower-cased name's UTF-16 units (never Qt's seeded hash).
#include <QColor>
#include <QString>

class ColorUtils {
public:
  QColor colorForString(const QString& text) const;
  // FNV-1a over the UTF-16 units of the already-normalised text.
  static quint32 stableHash(const QString& normalised);
  static QString normalised(const QString& text) { return text.trimmed().toLower(); }
};
