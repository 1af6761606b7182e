#pragma once
// The colour of a name for group and channel avatars: one of twelve fixed colours picked by the
// name's 32-bit FNV-1a hash, so the same name always has the same colour.
#include <QColor>
#include <QObject>
#include <QQmlEngine>

class ColorUtils : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
public:
  // The text is trimmed and lower-cased; each UTF-16 code unit is hashed whole.
  static QColor forString(const QString& text);
  static quint32 fnv1a(const QString& text);
  Q_INVOKABLE QColor colorForString(const QString& text) const { return forString(text); }
};
