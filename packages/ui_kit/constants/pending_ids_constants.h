#pragma once
// Pending identifiers that mark a mini-app as being opened: "openApp_" followed by the module tag.
#include <QString>

class PendingIdsConstants {
public:
  static QString openApp(const QString& tag);
  // True when the identifier begins with "openApp_" (case-sensitive).
  static bool isOpenApp(const QString& id);
};
