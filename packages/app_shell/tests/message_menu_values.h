#pragma once
// The values of a message menu's entries in their order: "reactions" for the reaction row and
// "-" for a divider, so that a test compares a whole menu in one line.
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

inline QStringList menuValuesOf(const QVariantList& entries) {
  QStringList out;
  for (const auto& e : entries) {
    const QVariantMap m = e.toMap();
    out << (m.contains("reactions")       ? QStringLiteral("reactions")
            : m.value("divider").toBool() ? QStringLiteral("-")
                                          : m["value"].toString());
  }
  return out;
}
